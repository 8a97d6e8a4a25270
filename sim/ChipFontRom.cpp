#include "ChipFontRom.h"

#include "ChipRegisters.h"
#include "RomFonts.h"

#include <cstring>

const uint8_t kRomFontHeights[kRomFontCount] = {8,  8,  16, 16, 13, 17, 20, 22, 29, 38,
                                                16, 20, 25, 28, 36, 49, 63, 83, 108};

namespace {

constexpr uint32_t kFormatL1 = 1;
constexpr uint32_t kFormatL4 = 2;
constexpr uint32_t kFirstStoredCell = 32;
constexpr uint32_t kStoredCells = 128 - kFirstStoredCell;

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Advance of a character as a share of the cell height, in 1/100: a
// proportional sans face, digits all alike so that numbers do not jitter.
uint32_t WidthPercent(int c) {
    if (c < 32 || c == 127) return 0;
    if (c == ' ') return 28;
    if (c >= '0' && c <= '9') return 50;
    if (strchr("iljI!|.,:;'`", c) != nullptr) return 25;
    if (strchr("mwMW@%", c) != nullptr) return 75;
    if (c >= 'A' && c <= 'Z') return 60;
    return 48;
}

} // namespace

void ChipFontRom_Fill(uint8_t* memory) {
    // The glyphs rasterised from DejaVu Sans (sim/fonts); the empty cells
    // below only when that font cannot be used.
    if (simfonts::RomFonts_Build(memory + ROM_FONT)) return;
    uint32_t glyphs = kRomGlyphData;
    for (int i = 0; i < kRomFontCount; ++i) {
        const int font = kRomFontFirst + i;
        const uint32_t height = kRomFontHeights[i];
        uint8_t* block = memory + kRomFontTable + i * kFontMetricBlockSize;
        uint32_t maxWidth = 0;
        for (int c = 0; c < 128; ++c) {
            uint32_t w = (height * WidthPercent(c) + 50) / 100;
            if (WidthPercent(c) != 0 && w == 0) w = 1;
            block[c] = static_cast<uint8_t>(w);
            if (w > maxWidth) maxWidth = w;
        }
        const uint32_t format = font <= 19 ? kFormatL1 : kFormatL4;
        const uint32_t stride = format == kFormatL1 ? (maxWidth + 7) / 8 : (maxWidth + 1) / 2;
        const uint32_t cellBytes = stride * height;
        Put32(block + 128, format);
        Put32(block + 132, stride);
        Put32(block + 136, maxWidth);
        Put32(block + 140, height);
        // Cell c lives at address + c * cellBytes; only cells 32-127 are stored.
        Put32(block + 144, glyphs - kFirstStoredCell * cellBytes);
        glyphs += kStoredCells * cellBytes;
    }
    Put32(memory + ROM_FONTROOT, kRomFontTable);
}
