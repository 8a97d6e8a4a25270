// The built-in assets have the sizes and formats the demos draw them with.
#include "DemoAssets.h"
#include "ImageDecode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

uint32_t Le32(const uint8_t* p) {
    // Built byte by byte, so neither alignment nor the host's byte order matters. The casts come
    // before the shifts because a byte of 0x80 or more moved left by 24 would overflow an int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(DemoAssets, PicturesDecodeToTheirSizes) {
    struct Case {
        const char* name;
        const uint8_t* data;
        uint32_t size;
        uint32_t w, h;
    } cases[] = {{"status badge", kDemoStatusIconPng, kDemoStatusIconPngSize, 54, 20},
                 {"start screen", kDemoStartScreenPng, kDemoStartScreenPngSize, 320, 240},
                 {"antenna", kDemoAntennaPng, kDemoAntennaPngSize, 58, 75}};
    for (const Case& c : cases) {
        std::vector<uint8_t> rgb;
        uint32_t w = 0, h = 0;
        ASSERT_EQ(simimage::Image_Kind(c.data, c.size), simimage::ImageKind::kPng) << c.name;
        ASSERT_TRUE(simimage::Image_DecodeRgb(c.data, c.size, rgb, w, h)) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        EXPECT_EQ(simimage::Image_EncodedLength(c.data, c.size), c.size) << c.name;
        // A picture, not a flat fill: many distinct colours.
        std::vector<bool> seen(4096);
        int colours = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            // The top four bits of each channel form a key below 4096: 0x12, 0x34, 0x56 gives
            // 0x135. Close shades share a key, so slight variation in a flat fill adds few
            // colours.
            size_t key =
                size_t(rgb[i] >> 4) << 8 | size_t(rgb[i + 1] >> 4) << 4 | size_t(rgb[i + 2] >> 4);
            colours += !seen[key];
            seen[key] = true;
        }
        EXPECT_GT(colours, 10) << c.name;
    }
}

TEST(DemoAssets, RawBitmapsHaveTheirByteCounts) {
    EXPECT_EQ(kDemoAntennaRgb565Size, 58u * 75 * 2);
    std::vector<uint8_t> raw(200 * 141 + 1);
    // uncompress reads the capacity from size and stores the unpacked length there. The spare byte
    // lets an image one byte too long show up as 28201 instead of 28200.
    uLongf size = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &size, kDemoMarineRgb332Z, kDemoMarineRgb332ZSize), Z_OK);
    EXPECT_EQ(size, 200u * 141);
}

TEST(DemoAssets, FontBlockIsAnL1MetricBlockAndNinetyFiveGlyphs) {
    // 128 width bytes and five 4-byte words make up the 148; each of the 95 glyphs, codes 32 to
    // 126, has 25 rows of 3 bytes.
    ASSERT_EQ(kDemoDigitsFontSize, 148u + 95 * 3 * 25);
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ(kDemoDigitsFont[c], c >= 32 && c < 127 ? 18 : 0) << c;
    EXPECT_EQ(Le32(kDemoDigitsFont + 128), 1u);  // L1
    EXPECT_EQ(Le32(kDemoDigitsFont + 132), 3u);  // stride
    EXPECT_EQ(Le32(kDemoDigitsFont + 136), 18u); // width
    EXPECT_EQ(Le32(kDemoDigitsFont + 140), 25u); // height
    EXPECT_EQ(int32_t(Le32(kDemoDigitsFont + 144)), -1252);
    // Glyph '8' has ink, ' ' none, and nothing is set right of 18 pixels.
    auto cell = [](int c) { return kDemoDigitsFont + 148 + (c - 32) * 75; };
    int ink8 = 0, inkSpace = 0, outside = 0;
    for (int i = 0; i < 75; ++i) {
        // Counts non-zero bytes, not pixels. '8' is code 56, so its cell starts at 148 + 24 * 75 =
        // 1948.
        ink8 += cell('8')[i] != 0;
        inkSpace += cell(' ')[i] != 0;
    }
    // 18 pixels fill two bytes and the top two bits of the third, so the low six bits, mask 0x3F,
    // must be clear in every row.
    for (int c = 32; c < 127; ++c)
        for (int row = 0; row < 25; ++row)
            outside += (cell(c)[row * 3 + 2] & 0x3F) != 0;
    EXPECT_GT(ink8, 10);
    EXPECT_EQ(inkSpace, 0);
    EXPECT_EQ(outside, 0);
}

TEST(DemoAssets, HeightTableRisesAndFallsInStraightSegments) {
    ASSERT_EQ(kDemoPlotHeightsSize, 350u);
    int lo = 255, hi = 0, bends = 0;
    for (uint32_t i = 0; i < 350; ++i) {
        lo = std::min<int>(lo, kDemoPlotHeights[i]);
        hi = std::max<int>(hi, kDemoPlotHeights[i]);
        // Two steps need three points. A bend is a pair of adjacent non-zero steps with opposite
        // signs: 5, 6, 5 counts one, but 5, 6, 6, 5 counts none because of the flat step.
        if (i >= 2) {
            int d1 = kDemoPlotHeights[i - 1] - kDemoPlotHeights[i - 2];
            int d2 = kDemoPlotHeights[i] - kDemoPlotHeights[i - 1];
            bends += (d1 > 0) != (d2 > 0) && d1 != 0 && d2 != 0;
        }
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 122);
    EXPECT_GE(bends, 4);  // it rises and falls ...
    EXPECT_LE(bends, 20); // ... in a few straight runs
}

} // namespace
