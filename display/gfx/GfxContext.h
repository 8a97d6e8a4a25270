// The single bus context of the display controller, as published to the
// graphics layer at start-up, plus the frame counter that touch sampling
// uses to read the chip at most once per frame.
#pragma once

#include <cstdint>

#include "GfxBus.h"

constexpr int16_t kScreenWidth = 320;
constexpr int16_t kScreenHeight = 240;

void Gfx_SetHal(HalContext* ctx);
HalContext* Gfx_Hal();

uint32_t Gfx_FrameCounter();
void Gfx_SetFrameCounter(uint32_t value);

// One display-list word in its own chip-select frame (or into the frame
// buffer while the frame loop collects its frame).
void Gfx_EmitDl(uint32_t word);
