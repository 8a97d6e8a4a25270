// The font ROM of the model: ROM_FONTROOT points to a table of 19 metric
// blocks (fonts 16-34) of 148 bytes each: 128 character widths, then u32
// format, line stride, maximum width, height and glyph address (cell c at
// address + c * stride * height).  Cells 32-127 have room in the ROM area.
#pragma once

#include <cstdint>

constexpr int kRomFontFirst = 16;
constexpr int kRomFontLast = 34;
constexpr int kRomFontCount = kRomFontLast - kRomFontFirst + 1;
constexpr uint32_t kFontMetricBlockSize = 148;
constexpr uint32_t kRomFontTable = 0x1E0000; // the 19 blocks
constexpr uint32_t kRomGlyphData = 0x1E1000; // glyph cells, font after font
constexpr uint32_t kRomFontEnd = 0x2FFFFC;   // ROM_FONTROOT follows

// Cell heights of the real chip's ROM fonts 16-34.
extern const uint8_t kRomFontHeights[kRomFontCount];

// Writes the table, ROM_FONTROOT and empty (zero) glyph cells into the
// model's memory.  The glyph pixels are left for a rasteriser to fill.
void ChipFontRom_Fill(uint8_t* memory);
