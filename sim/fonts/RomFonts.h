// The chip's built-in fonts 16 to 34, rasterised at model start from DejaVu
// Sans with FreeType into the font ROM area, with their table of metric
// blocks at the address that ROM_FONTROOT holds.
#pragma once

#include <cstdint>

namespace simfonts {

constexpr uint32_t kFontRomStart = 0x1E0000;
constexpr uint32_t kFontRootAddress = 0x2FFFFC; // ROM_FONTROOT
constexpr uint32_t kFontRomSize = kFontRootAddress + 4 - kFontRomStart;
constexpr int kFirstRomFont = 16;
constexpr int kLastRomFont = 34;
constexpr int kRomFontCount = kLastRomFont - kFirstRomFont + 1;
constexpr uint32_t kMetricBlockSize = 148;
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Cell heights of the real chip, fonts 16..34.
extern const uint8_t kRomFontHeights[kRomFontCount];

// The decoded tail of a 148-byte metric block.
struct FontMetrics {
    uint8_t widths[128];
    uint32_t format;
    uint32_t stride;
    uint32_t maxWidth;
    uint32_t height;
    uint32_t address; // cell c at address + c * stride * height
};

// Reads a metric block from little-endian bytes.
FontMetrics Font_ParseMetrics(const uint8_t block[kMetricBlockSize]);

// Fills rom (kFontRomSize bytes, chip addresses kFontRomStart..0x2FFFFF):
// metric blocks for fonts 16..34 in order, glyph data, and the table's
// address in the last four bytes (ROM_FONTROOT).  The rasterisation runs
// once per process; later calls copy the result.  False (with a message on
// standard error) when the font file cannot be used or does not fit.
bool RomFonts_Build(uint8_t* rom, const char* fontFile = kDefaultFontFile);

} // namespace simfonts
