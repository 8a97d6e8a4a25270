/*
 * Checks the readers that take one field at a time from a text log line, comparing the value, the
 * cursor position and the error count with tables of expected results. The readers share one
 * calling pattern: they get the address of a cursor and of an error counter, move the cursor over
 * what they consume and add to the counter. Number and string readers also take a separator and
 * step past it, so the next call starts on the next field, while the two single-byte readers
 * consume only their own characters. Decimal fractions are also compared with strtod on random
 * text from fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "QuillonFieldReaders.h"

namespace {
// With the separator present, rest is what follows it. When the separator is missing, rest equals
// the whole text, because the cursor stays where it was.
struct Reading {
    const char* text;
    char separator;
    const char* rest; // position afterwards
    uint32_t errors;
};
} // namespace

// The error count reflects a missing separator, not bad digits: "abc," gives 0 with no error and
// the cursor still moves past the comma. "12" without a comma still yields 12, but adds one error
// and leaves the cursor at the start. Values beyond 32 bits stick at the nearest limit.
TEST(StringDecimalToLong, SignedThirtyTwoBitSaturating) {
    const struct {
        Reading r;
        int32_t value;
    } cases[] = {
        {{"123,x", ',', "x", 0}, 123},
        {{"-45*ab", '*', "ab", 0}, -45},
        {{" +7,", ',', "", 0}, 7},
        {{"2147483648,", ',', "", 0}, INT32_MAX},
        {{"-2147483649,", ',', "", 0}, INT32_MIN},
        {{"99999999999999999999,", ',', "", 0}, INT32_MAX},
        {{"abc,1", ',', "1", 0}, 0},
        {{"12", ',', "12", 1}, 12},
    };
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const char* p = c.r.text;
        EXPECT_EQ(StringDecimalToLong(&p, c.r.separator, &errors), c.value) << c.r.text;
        EXPECT_STREQ(p, c.r.rest) << c.r.text;
        EXPECT_EQ(errors, c.r.errors) << c.r.text;
    }
}

// A minus sign wraps modulo 2^32, so -5 becomes 4294967296 - 5 = 4294967291, while a value too
// large sticks at 4294967295. Where long has 64 bits, a plain strtoul cut to 32 bits would turn
// 4294967296 into 0, so this row holds both platforms to the same result.
TEST(StringDecimalToULong, UnsignedThirtyTwoBitAsOnTheBoard) {
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"4294967295,", 4294967295u}, {"4294967296,", 4294967295u}, {"-1,", 4294967295u},
                 {"-5,", 4294967291u},         {"3000000000,", 3000000000u}, {"00012345,", 12345u}};
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const char* p = c.text;
        EXPECT_EQ(StringDecimalToULong(&p, ',', &errors), c.value) << c.text;
        EXPECT_EQ(errors, 0u);
    }
}

TEST(StringHexToUlong, EitherCaseUntilFirstOtherCharacter) {
    uint32_t errors = 0;
    const char* p = "02000020,b1E4;";
    EXPECT_EQ(StringHexToUlong(&p, ',', &errors), 0x02000020u);
    // This call goes on from the cursor the first one left just behind the comma, and it uses a
    // different separator.
    EXPECT_EQ(StringHexToUlong(&p, ';', &errors), 0xb1e4u);
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ(errors, 0u);
}

// Every byte value either is one of the 22 digits or stops the number: the
// characters next to the digit ranges and bytes above 0x7F included.
TEST(StringHexToUlong, EveryOtherByteStopsTheNumber) {
    const std::string digits = "0123456789abcdefABCDEF";
    // Zero is left out because it would end the C string instead of acting as a character within
    // the number.
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The separator itself would end the field early and leave "1," unread, so the check for
        // an empty rest would not hold.
        if (c == ',') continue;
        const std::string text = std::string("aF") + c + "1,";
        uint32_t errors = 0;
        const char* p = text.c_str();
        const uint32_t value = StringHexToUlong(&p, ',', &errors);
        if (digits.find(c) != std::string::npos) {
            const uint32_t digit =
                static_cast<uint32_t>(std::stoul(std::string(1, c), nullptr, 16));
            // The tested byte is the third of four digits, so it lands in bits 4 to 7: 'b' gives
            // "aFb1" and 0xaF01 | 0xb0 = 0xaFb1.
            EXPECT_EQ(value, 0xaF01u | digit << 4) << b;
        } else {
            EXPECT_EQ(value, 0xafu) << b; // stops at the byte; the rest is skipped
        }
        EXPECT_EQ(*p, '\0') << b;
        EXPECT_EQ(errors, 0u) << b;
    }
}

// Beyond plain decimals this covers hexadecimal floats, infinity, NaN, overflow, underflow,
// subnormals and text with no number at all. None of these count as errors as long as the
// separator is there.
TEST(StringToDouble, AgreesWithStrtodOnEveryForm) {
    const char* texts[] = {"1000.2505",
                           "-0.03125",
                           "1.5e-05",
                           "-1.234567890123e+300",
                           ".5",
                           "5.",
                           "1e400",
                           "-1e-400",
                           "+3.25",
                           " 7.5",
                           "0x1p3",
                           "-0x10",
                           "inf",
                           "-nan",
                           "12abc",
                           "-",
                           "",
                           "1e",
                           "4.9406564584124654e-324",
                           "2.2250738585072011e-308",
                           "0.1000000000000000055511151231257827"};
    for (const char* t : texts) {
        const std::string line = std::string(t) + ",";
        uint32_t errors = 0;
        const char* p = line.c_str();
        const double got = StringToDouble(&p, ',', &errors);
        // strtod sees the text without the separator, so equality also shows that the separator
        // did not influence the value.
        const double want = std::strtod(t, nullptr);
        // NaN has many bit patterns, so only its kind is checked. The other values are compared by
        // bytes, which tells -0.0, the result of -1e-400, from +0.0.
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << t;
        else
            EXPECT_EQ(memcmp(&got, &want, sizeof got), 0) << t << " " << got << " " << want;
        EXPECT_EQ(*p, '\0') << t;
        EXPECT_EQ(errors, 0u) << t;
    }
}

// A positive length is a fixed field: the text is padded with zeros to that size, and text that
// fills it gets no terminator. A negative length gives a variable field, the text plus a
// terminator rounded up to a multiple of 4. "MODEL1" takes 6 + 1 = 7, so 8 bytes, and 16
// characters take 17, so 20. The output buffer must therefore have room for more than 16 bytes at
// length -16.
TEST(CopyString, QuotesSeparatorsAndPadding) {
    const struct {
        const char* text;
        int length;
        std::vector<uint8_t> bytes;
        const char* rest;
    } cases[] = {
        {"\"AB\",x", 4, {'A', 'B', 0, 0}, "x"},
        {"\"ABCDEFGH\",x", 8, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "x"},
        {"\"a,b\",x", 4, {'a', ',', 'b', 0}, "x"}, // separator inside quotes is data
        {"ab,cd,x", 4, {'a', 'b', 0, 0}, "cd,x"},  // unquoted separator ends it
        {"\"MODEL1\",x", -16, {'M', 'O', 'D', 'E', 'L', '1', 0, 0}, "x"},
        {"\"ABC\",x", -16, {'A', 'B', 'C', 0}, "x"},
        {"\"\",x", -16, {0, 0, 0, 0}, "x"},
        {"\"0123456789abcdef\",x",
         -16,
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
          'a', 'b', 'c', 'd', 'e', 'f', 0,   0,   0,   0},
         "x"},
    };
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const char* p = c.text;
        uint8_t out[128];
        // The fill value makes a write past the returned size visible: the byte at out[n] must
        // still be 0xEE.
        memset(out, 0xEE, sizeof out);
        const int n = copyString(&p, ',', &errors, c.length, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.text;
        EXPECT_EQ(out[n], 0xEE) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
        EXPECT_EQ(errors, 0u) << c.text;
    }
}

// Cutting ten characters to four is not an error in itself. The single error comes from the comma
// missing after the closing quote.
TEST(CopyString, LongerTextIsCutAndMissingSeparatorCounts) {
    uint32_t errors = 0;
    const char* p = "\"ABCDEFGHIJ\"";
    uint8_t out[8];
    EXPECT_EQ(copyString(&p, ',', &errors, 4, out), 4);
    // The length is given explicitly because the four copied bytes have no terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "ABCD");
    EXPECT_EQ(errors, 1u);
}

// Reading stops in front of the first character that is not a digit, so a separator or the end of
// the text is left for the caller. A lone "7" still gives 0x07, with one error for the missing
// second digit.
TEST(AhexToByte, DigitsAndTheEndOfText) {
    const struct {
        const char* text;
        uint8_t value;
        int consumed;
        uint32_t errors;
    } cases[] = {{"0a", 0x0a, 2, 0}, {"FF", 0xff, 2, 0}, {"fF", 0xff, 2, 0},
                 {"7", 0x07, 1, 1},  {"", 0, 0, 1},      {",1", 0, 0, 1}};
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const char* p = c.text;
        EXPECT_EQ(ahexToByte(&p, &errors), c.value) << c.text;
        EXPECT_EQ(p - c.text, c.consumed) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

// Only x and X start a hexadecimal form. Another escaped character stands for itself, so a
// backslash and n give the letter n and not a line feed. At the end of the text the cursor stops
// at the terminator: a lone backslash yields itself, and "\x" without digits yields 0, each with
// one error.
TEST(EscPrintCharToByte, PlainEscapedAndHexForms) {
    const struct {
        const char* text;
        uint8_t value;
        int consumed;
        uint32_t errors;
    } cases[] = {{"A", 'A', 1, 0},      {"\\\\", '\\', 2, 0}, {"\\x0a", 0x0a, 4, 0},
                 {"\\XfF", 0xff, 4, 0}, {"\\n", 'n', 2, 0},   {"", 0, 0, 1},
                 {"\\", '\\', 1, 1},    {"\\x", 0, 2, 1}};
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const char* p = c.text;
        EXPECT_EQ(escPrintCharToByte(&p, &errors), c.value) << c.text;
        EXPECT_EQ(p - c.text, c.consumed) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

// Random plain decimals of every length and scale, the form the log fields
// use, against strtod bit for bit.
TEST(StringToDouble, AgreesWithStrtodOnRandomDecimals) {
    std::mt19937_64 rng(99);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (rng() % 2) text += '-';
        // Up to 11 integer and 19 fraction digits make 30 in all, well past the 15 or so that a
        // double can always hold exactly.
        const int intDigits = static_cast<int>(rng() % 12);
        const int fracDigits = static_cast<int>(rng() % 20);
        for (int d = 0; d < intDigits; ++d)
            text += static_cast<char>('0' + rng() % 10);
        if (fracDigits > 0 || intDigits == 0) text += '.';
        // With no integer and no fraction digits drawn, the second condition still adds one digit,
        // so the text is never just a point.
        for (int d = 0; d < fracDigits || (intDigits == 0 && d == 0); ++d)
            text += static_cast<char>('0' + rng() % 10);
        // The exponent runs from -40 to 39.
        if (rng() % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 80) - 40);
        const std::string line = text + "*";
        uint32_t errors = 0;
        const char* p = line.c_str();
        const double got = StringToDouble(&p, '*', &errors);
        const double want = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(memcmp(&got, &want, sizeof got), 0) << text;
        ASSERT_EQ(*p, '\0') << text;
        ASSERT_EQ(errors, 0u) << text;
    }
}

// Runs of zeros after the point, trailing or between digits, as fixed
// precision formats print them: the value is the same with fewer digits, so
// the result must still match strtod bit for bit, including long runs that
// push the digit count past 2^53 or the scale past 10^22.
TEST(StringToDouble, AgreesWithStrtodWithRunsOfZeros) {
    std::mt19937_64 rng(7);
    // Draws 0 to 27 zeros. The generator is captured by reference so that each call advances the
    // shared sequence.
    const auto zeros = [&rng] { return std::string(static_cast<size_t>(rng() % 28), '0'); };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (rng() % 2) text += '-';
        const int intDigits = static_cast<int>(rng() % 10);
        for (int d = 0; d < intDigits; ++d)
            text += static_cast<char>('0' + rng() % 10);
        text += '.';
        const int groups = static_cast<int>(rng() % 4);
        // Each group is a run of zeros closed by a nonzero digit, so the zeros stand between
        // significant digits, as in 12.0005. The run added after the loop supplies the trailing
        // ones.
        for (int g = 0; g < groups; ++g)
            text += zeros() + static_cast<char>('1' + rng() % 9);
        text += zeros();
        // Without integer digits or groups the text could be a bare point, which is not a number,
        // so one zero is added.
        if (intDigits == 0 && groups == 0) text += '0';
        if (rng() % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
        const std::string line = text + ",";
        uint32_t errors = 0;
        const char* p = line.c_str();
        const double got = StringToDouble(&p, ',', &errors);
        const double want = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(memcmp(&got, &want, sizeof got), 0) << text;
        ASSERT_EQ(*p, '\0') << text;
        ASSERT_EQ(errors, 0u) << text;
    }
}
