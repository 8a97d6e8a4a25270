/*
 * Rasterises the printable codes of one font file into a complete font ROM image and reads its
 * metric blocks back. RomFonts_Build keeps one finished image per process and copies it to the
 * caller; on a miss it runs a Builder, whose Build opens the font and calls Font for each font
 * number in turn. Font picks the pixel size through Size, appends glyph cells at the shared offset
 * next, then writes the metric block that Font_ParseMetrics can decode. The image holds the blocks
 * first, then the cells, and a pointer to the blocks in its last word.
 */
#include "RomFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace simfonts {

const uint8_t kRomFontHeights[kRomFontCount] = {8,  8,  16, 16, 13, 17, 20, 22, 29, 38,
                                                16, 20, 25, 28, 36, 49, 63, 83, 108};

namespace {

// Glyphs exist for the printable codes; the cells below 32 are never drawn
// (their width is 0), so the data starts at cell 32.
constexpr int kFirstCell = 32;
// Cell 127 has room, but the glyph loops stop at 126, so it stays blank with width 0.
constexpr int kCellCount = 128 - kFirstCell;

// Bitmap format per font.  The three largest use L2: in L4 the 19 fonts do
// not fit the 1.1 MiB font ROM area.
uint32_t FormatOf(int font) {
    // The numbers are the chip's bitmap format codes, so a block's format can go straight into a
    // bitmap handle.
    if (font <= 19) return 1;  // L1
    if (font >= 32) return 17; // L2
    return 2;                  // L4
}

int BitsOf(uint32_t format) {
    return format == 1 ? 1 : format == 17 ? 2 : 4;
}

// Byte-wise little-endian storage gives the same image on every host and needs no alignment of p.
void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Builder {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> rom;
    uint32_t next = 0; // offset of free space in rom

    ~Builder() {
        // The face goes first because closing the library also destroys the faces that belong to
        // it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool Fail(const std::string& what) {
        std::fprintf(stderr, "rom fonts: %s\n", what.c_str());
        return false;
    }

    // Largest pixel size whose ascender plus descender fits the cell.
    bool Size(int height, int& ascent) {
        // FreeType metrics are in 1/64 pixel with a negative descender; adding 63 rounds both up
        // so no part is cut. Spare rows are halved around the text: height 25 with asc 18 and desc
        // 5 gives baseline row 18 + 2 / 2 = 19.
        for (int px = height; px >= 3; --px) {
            if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(px))) return false;
            int asc = int((face->size->metrics.ascender + 63) >> 6);
            int desc = int((-face->size->metrics.descender + 63) >> 6);
            if (asc + desc <= height) {
                ascent = asc + (height - asc - desc) / 2;
                return true;
            }
        }
        return false;
    }

    bool Font(int font, uint8_t* block) {
        int height = kRomFontHeights[font - kFirstRomFont];
        uint32_t format = FormatOf(font);
        int bits = BitsOf(format);
        int ascent = 0;
        if (!Size(height, ascent)) return Fail("cannot size font " + std::to_string(font));
        FT_Int32 load = FT_LOAD_RENDER | (bits == 1 ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);

        uint8_t widths[128] = {};
        int maxWidth = 1;
        // The first pass only measures, because the stride depends on the widest glyph and must be
        // known before a cell can be placed.
        for (int c = kFirstCell; c < 127; ++c) {
            if (FT_Load_Char(face, FT_ULong(c), load)) return Fail("glyph load");
            widths[c] = uint8_t(std::min<long>(255, (face->glyph->advance.x + 32) >> 6));
            maxWidth = std::max(maxWidth, int(widths[c]));
        }
        // Lines are padded to whole bytes: 13 pixels at 4 bits are 52 bits, so the stride is 7.
        uint32_t stride = uint32_t((maxWidth * bits + 7) / 8);
        uint32_t cellBytes = stride * uint32_t(height);
        uint32_t dataBytes = cellBytes * kCellCount;
        next = (next + 3) & ~3u;
        // The last four bytes stay free for the root pointer that Build writes at the end.
        if (next + dataBytes > kFontRomSize - 4)
            return Fail("font " + std::to_string(font) + " does not fit the font ROM");
        uint32_t dataOffset = next;
        next += dataBytes;

        for (int c = kFirstCell; c < 127; ++c) {
            if (FT_Load_Char(face, FT_ULong(c), load)) return Fail("glyph render");
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            uint8_t* cell = &rom[dataOffset + uint32_t(c - kFirstCell) * cellBytes];
            for (unsigned row = 0; row < bm.rows; ++row) {
                // bitmap_top counts rows from the baseline up: with ascent 19 and bitmap_top 14,
                // the glyph's first row lands in cell row 5. Ink outside the cell is dropped, or
                // it would run into a neighbouring cell.
                int y = ascent - g->bitmap_top + int(row);
                if (y < 0 || y >= height) continue;
                const uint8_t* src = bm.buffer + int(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = g->bitmap_left + int(col);
                    if (x < 0 || x >= maxWidth) continue;
                    unsigned level; // 0..255
                    if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                        level = (src[col >> 3] >> (7 - (col & 7)) & 1) ? 255 : 0;
                    else
                        level = src[col];
                    // Keeps the top bits of the level: 200 becomes 12 in L4.
                    unsigned q = level >> (8 - bits);
                    if (q == 0) continue;
                    int bit = x * bits;
                    // The leftmost pixel takes the highest bits. In L4, x = 3 gives bit 12, hence
                    // byte 1 with shift 0, the low nibble. OR is enough because Build zeroed the
                    // image.
                    cell[y * int(stride) + bit / 8] |= uint8_t(q << (8 - bits - bit % 8));
                }
            }
        }

        std::memcpy(block, widths, 128);
        // The address is that of a notional cell 0, 32 cells before the data, so a character code
        // serves directly as the cell number: 'A' (65) finds the 34th stored cell.
        uint32_t address = kFontRomStart + dataOffset - uint32_t(kFirstCell) * cellBytes;
        Put32(block + 128, format);
        Put32(block + 132, stride);
        Put32(block + 136, uint32_t(maxWidth));
        Put32(block + 140, uint32_t(height));
        Put32(block + 144, address & 0x3FFFFF);
        return true;
    }

    bool Build(const char* fontFile) {
        // The full size is set here and not changed later, so the block pointers handed to Font
        // stay valid.
        rom.assign(kFontRomSize, 0);
        if (FT_Init_FreeType(&library)) return Fail("FreeType does not start");
        if (FT_New_Face(library, fontFile, 0, &face))
            return Fail(std::string("cannot open ") + fontFile);
        next = kRomFontCount * kMetricBlockSize;
        for (int f = kFirstRomFont; f <= kLastRomFont; ++f)
            if (!Font(f, &rom[(f - kFirstRomFont) * kMetricBlockSize])) return false;
        Put32(&rom[kFontRootAddress - kFontRomStart], kFontRomStart);
        return true;
    }
};

} // namespace

FontMetrics Font_ParseMetrics(const uint8_t block[kMetricBlockSize]) {
    FontMetrics m;
    std::memcpy(m.widths, block, 128);
    m.format = Get32(block + 128);
    m.stride = Get32(block + 132);
    m.maxWidth = Get32(block + 136);
    m.height = Get32(block + 140);
    m.address = Get32(block + 144);
    return m;
}

bool RomFonts_Build(uint8_t* rom, const char* fontFile) {
    static std::mutex lock;
    static std::vector<uint8_t> built;
    static std::string builtFrom;
    std::lock_guard<std::mutex> guard(lock);
    if (built.empty() || builtFrom != fontFile) {
        Builder b;
        if (!b.Build(fontFile)) return false;
        // The cache is replaced only after a full build, so a failed font file leaves the earlier
        // image usable.
        built.swap(b.rom);
        builtFrom = fontFile;
    }
    std::memcpy(rom, built.data(), built.size());
    return true;
}

} // namespace simfonts
