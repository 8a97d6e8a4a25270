// Cell heights of the ROM fonts, read once from the chip's ROM font table.
#pragma once

#include <cstdint>

#include "GfxBus.h"

constexpr int kFontCount = 35;
constexpr int ROM_FONT_FIRST = 16;
constexpr int ROM_FONT_LAST = 34;

void FontHeights_Load(HalContext* ctx);
// 0 for fonts outside 16..34.
uint16_t FontHeight(int font);

// Tests only: every height 0, as before FontHeights_Load.
void FontHeights_ResetForTest();
