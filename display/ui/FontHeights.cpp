/*
 * Copies each ROM font's height from the chip into a table, so that later lookups need no bus
 * access; until the load has run they return 0.
 */
#include "FontHeights.h"

namespace {

constexpr uint32_t kFontBlockSize = 148;
constexpr uint32_t kFontHeightOffset = 140; // after 128 widths, format, stride and max width

uint16_t g_heights[kFontCount];

} // namespace

void FontHeights_Load(HalContext* ctx) {
    uint32_t table = Hal_Rd32(ctx, ROM_FONTROOT);
    for (int font = ROM_FONT_FIRST; font <= ROM_FONT_LAST; ++font) {
        // Blocks start at font 16, so font 18 lies 296 bytes in.
        uint32_t block = table + kFontBlockSize * static_cast<uint32_t>(font - ROM_FONT_FIRST);
        g_heights[font] = Hal_Rd16(ctx, block + kFontHeightOffset);
    }
}

uint16_t FontHeight(int font) {
    if (font < ROM_FONT_FIRST || font > ROM_FONT_LAST) return 0;
    return g_heights[font];
}

void FontHeights_ResetForTest() {
    for (auto& height : g_heights)
        height = 0;
}
