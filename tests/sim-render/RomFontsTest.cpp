/*
 * Builds a font ROM image in memory and reads it back through its own tables: the root address
 * leads to the metric blocks, and a block leads to the glyph cells. The tests compare heights,
 * formats, strides and widths, count inked bytes, and check that building is repeatable and that a
 * missing font file is reported as failure.
 */
#include "RomFonts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace simfonts;

namespace {

struct RomFontsFixture : ::testing::Test {
    std::vector<uint8_t> rom = std::vector<uint8_t>(kFontRomSize);
    // Takes a chip address, not an offset, and assembles four bytes with the lowest first.
    uint32_t Read32(uint32_t addr) const {
        const uint8_t* p = &rom[addr - kFontRomStart];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    FontMetrics Metrics(int font) const {
        uint32_t table = Read32(kFontRootAddress);
        return Font_ParseMetrics(
            &rom[table - kFontRomStart + (font - kFirstRomFont) * kMetricBlockSize]);
    }
    // Set texels of a glyph cell.
    int Ink(const FontMetrics& m, int c) const {
        // The mask wraps the sum at 4 MiB, so the cell address stays within the chip's 22 bits.
        uint32_t cell = (m.address + uint32_t(c) * m.stride * m.height) & 0x3FFFFF;
        EXPECT_GE(cell, kFontRomStart);
        EXPECT_LE(cell + m.stride * m.height, kFontRootAddress);
        // Adds one per non-zero byte, so a byte that packs several texels counts once.
        int n = 0;
        for (uint32_t i = 0; i < m.stride * m.height; ++i)
            n += rom[cell - kFontRomStart + i] != 0;
        return n;
    }
};

TEST_F(RomFontsFixture, TableHoldsNineteenFontsWithTheChipsHeights) {
    ASSERT_TRUE(RomFonts_Build(rom.data()));
    const int heights[] = {8,  8,  16, 16, 13, 17, 20, 22, 29, 38,
                           16, 20, 25, 28, 36, 49, 63, 83, 108};
    for (int f = kFirstRomFont; f <= kLastRomFont; ++f) {
        FontMetrics m = Metrics(f);
        SCOPED_TRACE(f);
        EXPECT_EQ(m.height, uint32_t(heights[f - kFirstRomFont]));
        EXPECT_EQ(m.format, f <= 19 ? 1u : f >= 32 ? 17u : 2u);
        // Bits per texel for the three formats; the stride rounds up to whole bytes, so 15 texels
        // of 4 bits need (60 + 7) / 8 = 8.
        int bits = m.format == 1 ? 1 : m.format == 17 ? 2 : 4;
        EXPECT_EQ(m.stride, (m.maxWidth * uint32_t(bits) + 7) / 8);
        EXPECT_EQ(m.widths[0], 0);
        EXPECT_GT(m.widths[int(' ')], 0);
        EXPECT_LT(m.widths[int('i')], m.widths[int('W')]);
        EXPECT_LE(m.widths[int('W')], m.maxWidth);
        EXPECT_EQ(Ink(m, ' '), 0);
        EXPECT_GT(Ink(m, 'A'), 0);
        EXPECT_GT(Ink(m, '8'), Ink(m, '.'));
    }
    // Larger fonts are wider.
    EXPECT_LT(Metrics(26).widths[int('M')], Metrics(31).widths[int('M')]);
    EXPECT_LT(Metrics(31).widths[int('M')], Metrics(34).widths[int('M')]);
}

TEST_F(RomFontsFixture, SecondBuildCopiesTheSameImage) {
    ASSERT_TRUE(RomFonts_Build(rom.data()));
    // The filler differs from the zeros in rom, so a byte that neither build writes would show up
    // as a difference.
    std::vector<uint8_t> again(kFontRomSize, 0xAA);
    ASSERT_TRUE(RomFonts_Build(again.data()));
    EXPECT_EQ(rom, again);
}

TEST_F(RomFontsFixture, MissingFontFileFails) {
    EXPECT_FALSE(RomFonts_Build(rom.data(), "/nonexistent/font.ttf"));
}

} // namespace
