/*
 * Pins the conversions of cBscTo.h to fixed values: byte order, hex reading with its end pointer,
 * and clamping of doubles, with no state shared between the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cBscTo.h"

TEST(ByteOrder, LittleEndianBothWays) {
    const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(bytesToUlong(bytes), 0x12345678u);
    EXPECT_EQ(bytesToUshort(bytes), 0x5678u);
    uint8_t out[4] = {};
    UlongToBytes(0xA1B2C3D4u, out);
    EXPECT_EQ(out[0], 0xD4);
    EXPECT_EQ(out[3], 0xA1);
    UshortToBytes(0xBEEF, out);
    EXPECT_EQ(out[0], 0xEF);
    EXPECT_EQ(out[1], 0xBE);
}

struct HexCase {
    const char* text;
    uint32_t value;
    // Characters passed from the start of text, leading spaces included: "  1f*" gives 2 + 2 = 4,
    // so the end pointer rests on '*'. Without a digit at the front, as in "g", it stays at the
    // start.
    int consumed;
};

TEST(CBscStrToX, SkipsSpacesAndReadsDigitsOfEitherCase) {
    const HexCase cases[] = {
        {"ca6598d0", 0xca6598d0u, 8},
        {"CA6598D0\r\n", 0xca6598d0u, 8},
        {"  1f*", 0x1fu, 4},
        {"", 0, 0},
        {"g", 0, 0},
        {"123456789", 0x23456789u, 9},
    };
    for (const HexCase& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(cBscStrToX(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

TEST(SaturatingConversions, MatchTheBoardAtAndBeyondTheLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(cBscDoubleToInt32(12.9), 12);
    EXPECT_EQ(cBscDoubleToInt32(-12.9), -12);
    EXPECT_EQ(cBscDoubleToInt32(3e9), INT32_MAX);
    EXPECT_EQ(cBscDoubleToInt32(-3e9), INT32_MIN);
    EXPECT_EQ(cBscDoubleToInt32(nan), 0);
    // Above UINT32_MAX by a half: truncating and clamping both give 4294967295.
    EXPECT_EQ(cBscDoubleToUint32(4294967295.5), UINT32_MAX);
    EXPECT_EQ(cBscDoubleToUint32(1e300), UINT32_MAX);
    EXPECT_EQ(cBscDoubleToUint32(-1.0), 0u);
    EXPECT_EQ(cBscDoubleToUint32(nan), 0u);
    EXPECT_EQ(cBscDoubleToUint32(1000251.0), 1000251u);
}
