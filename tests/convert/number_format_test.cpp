/*
 * Holds the number formatters to one standard: the same bytes and the same returned length as
 * snprintf, also when the output is cut. The tests go from the general entry points, which take a
 * format string, to the exact decimal writers that may decline a value, then to plans parsed once
 * and used for many values, and last to the digit counting. Fixed edge cases are joined by random
 * values from generators with constant seeds, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DecimalDigits.h"
#include "ExactDecimalFormat.h"
#include "QuillonNumberFormat.h"
#include "QuillonTextWriter.h"

namespace {

// Formats with the code under test and checks that the returned length is that of the text. It is
// meant for accepted formats and whole output: a refusal (-1) or a cut result would fail the
// length check. The buffer leaves room for the largest double, which has 309 digits before the
// point.
std::string Fast(const char* format, double v) {
    char out[2048];
    const int n = QuillonFormatDouble(out, sizeof out, format, v);
    EXPECT_EQ(n, static_cast<int>(strlen(out)));
    return out;
}

// The expected text, from the C library.
std::string Reference(const char* format, double v) {
    char out[2048];
    std::snprintf(out, sizeof out, format, v);
    return out;
}

// Every floating format of the message tables and headers.
const char* const kDoubleFormats[] = {"%0.1f", "%0.2f", "%0.3f",  "%0.03f", "%0.4f", "%0.5f",
                                      "%0.6f", "%0.9f", "%0.11f", "%0.16f", "%e",    "%0.6e",
                                      "%0.7e", "%0.8e", "%0.9e",  "%0.15e"};

} // namespace

// In the first row 0.03125 * 10^4 is exactly 312.5, and the tie goes to the even 312, giving
// 0.0312; 0.09375 gives 937.5 and goes up to 938. The row with 2.675 is no tie, because the
// nearest double lies just below it, hence 2.67. Negative zero must keep its sign.
TEST(FormatDouble, ExactTiesRoundLikePrintf) {
    // Binary-exact halfway cases: printf rounds the exact value (ties to
    // even), so multiplying by 10^p and rounding to an integer would differ.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {{"%0.4f", 0.03125, "0.0312"},
                 {"%0.4f", 0.09375, "0.0938"},
                 {"%0.1f", 0.25, "0.2"},
                 {"%0.1f", 0.75, "0.8"},
                 {"%0.3f", 1000.2505, "1000.250"},
                 {"%0.2f", 2.675, "2.67"},
                 {"%0.1f", -0.25, "-0.2"},
                 {"%0.0f", 2.5, "2"},
                 {"%0.3f", 262861.5, "262861.500"},
                 {"%0.1e", 0.25, "2.5e-01"},
                 {"%0.0e", 2.5, "2e+00"},
                 {"%0.3f", -0.0, "-0.000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Fast(c.format, c.value), c.text) << c.format << " " << c.value;
        // Testing the library against the same table separates a wrong row, or a library that
        // rounds differently, from an error in the formatter.
        EXPECT_EQ(Reference(c.format, c.value), c.text) << c.format << " " << c.value;
    }
}

// Four families of values take turns: decimals over a wide range of magnitudes, integers divided
// by powers of two, random bit patterns, and floats widened to double.
TEST(FormatDouble, SameBytesAsSnprintfOverManyValues) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    int compared = 0;
    for (int i = 0; i < 6000; ++i) {
        double v;
        switch (i % 4) {
        case 0:
            v = unit(rng) * std::pow(10.0, exponent(rng));
            break;
        case 1:
            // The cast to a signed type comes before the subtraction, so the numerator runs from
            // -1000000 to 999999 instead of wrapping. Dividing by up to 2^19 gives many values
            // that end exactly halfway at some precision.
            v = std::ldexp(static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000),
                           -static_cast<int>(rng() % 20));
            break; // dyadic ties
        case 2: {
            uint64_t bits = rng();
            memcpy(&v, &bits, 8);
            // NaN and the infinities have a test of their own, so such patterns are replaced here.
            if (!std::isfinite(v)) v = 1.0;
            break;
        }
        default:
            v = static_cast<float>(unit(rng) * 1e4);
            break;
        }
        for (const char* f : kDoubleFormats) {
            ASSERT_EQ(Fast(f, v), Reference(f, v)) << f << " " << v;
            ++compared;
        }
    }
    // 6000 values times 16 formats make 96000 comparisons; the bound catches a loop or format list
    // that has shrunk.
    EXPECT_GT(compared, 90000);
}

TEST(FormatDouble, SpecialValuesAndOtherConversionsGoThroughSnprintf) {
    const double values[] = {
        std::numeric_limits<double>::infinity(),   -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),  -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max()};
    const char* formats[] = {"%0.3f", "%e", "%0.16f", "%g", "%10.3f", "%+0.2f", "%E", "%a"};
    for (double v : values)
        for (const char* f : formats)
            EXPECT_EQ(Fast(f, v), Reference(f, v)) << f << " " << v;
}

// "%0.4f" of 123.5 is "123.5000", 8 characters. The return value stays 8 whatever the size, so a
// caller can tell that the output was cut.
TEST(FormatDouble, CutOutputFollowsSnprintfConvention) {
    char out[6] = "#####";
    // Size 5 leaves four characters and the terminator. The sixth byte of out lies beyond that
    // size and must keep the zero from its initialiser.
    EXPECT_EQ(QuillonFormatDouble(out, 5, "%0.4f", 123.5), 8);
    EXPECT_STREQ(out, "123.");
    EXPECT_EQ(out[5], '\0');
    EXPECT_EQ(QuillonFormatDouble(out, 0, "%0.4f", 123.5), 8);
    // Formats that are not exactly one floating conversion are refused with -1, including those
    // with text around it.
    EXPECT_EQ(QuillonFormatDouble(out, sizeof out, "%d", 1.0), -1);
    EXPECT_EQ(QuillonFormatDouble(out, sizeof out, "x%f", 1.0), -1);
}

// The value arrives as 32 bits and the conversion decides how it is read: 0xFFFFFF9C prints as
// 4294967196 with "%u" and as -100 with "%d".
TEST(FormatInteger, SameBytesAsSnprintfWithBoardWidthTypes) {
    const uint32_t values[] = {
        0, 1, 9, 10, 15, 16, 255, 256, 65535, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 12345,
        4294967291u, 0xA5,
        // each side of every decimal digit-count step (digits go two at a time)
        99, 100, 999, 1000, 9999, 10000, 99999, 100000, 999999, 1000000, 9999999, 10000000,
        99999999, 100000000, 999999999, 1000000000, 0xFFFFFF9Cu, 0x80000001u};
    const char* formats[] = {"%u", "%lu", "%08lu", "%x",  "%02x", "%04x", "%08x", "%lx",  "%08lx",
                             "%d", "%ld", "%X",    "%5d", "%o",   "%c",   "%hu",  "%.3d", "%-6u"};
    for (uint32_t v : values) {
        for (const char* f : formats) {
            char fast[64];
            char ref[64];
            const int n = QuillonFormatInteger(fast, sizeof fast, f, v);
            const bool isSigned = f[strlen(f) - 1] == 'd';
            const bool isLong = strchr(f, 'l') != nullptr;
            int m;
            // Where long has 64 bits, the value must pass through int32_t to be sign-extended;
            // cast directly, 0xFFFFFFFF would print as 4294967295 instead of -1.
            if (isSigned && isLong)
                m = snprintf(ref, sizeof ref, f, static_cast<long>(static_cast<int32_t>(v)));
            else if (isSigned)
                m = snprintf(ref, sizeof ref, f, static_cast<int>(v));
            else if (isLong)
                m = snprintf(ref, sizeof ref, f, static_cast<unsigned long>(v));
            else
                m = snprintf(ref, sizeof ref, f, static_cast<unsigned>(v));
            // Compared by length and not as C strings, because "%c" with the value 0 produces a
            // zero byte that would end the string early.
            EXPECT_EQ(std::string(fast, static_cast<size_t>(n)),
                      std::string(ref, static_cast<size_t>(m)))
                << f << " " << v;
        }
    }
}

// The writer keeps parsed formats per address in a small table; more formats
// than slots, used in turn twice, must each still print as their own text.
TEST(FormatInteger, WriterWithMoreFormatsThanCachedSlots) {
    // All 300 strings are built before the first use, because the vector may move them while it
    // grows and the addresses must be the same in both passes. Widths run from 0 to 11 and repeat
    // with an l from 12 on, so equal text also occurs at different addresses.
    std::vector<std::string> formats;
    for (int width = 0; width < 100; ++width)
        for (const char* conversion : {"u", "x", "d"})
            formats.push_back("%0" + std::to_string(width % 12) + (width >= 12 ? "l" : "") +
                              conversion);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < formats.size(); ++i) {
            // The multiplication, cut to 32 bits, spreads the values over the whole range, so that
            // a format mixed up with another is likely to change the text.
            const uint32_t v = static_cast<uint32_t>(i * 2654435761u);
            char text[64];
            QuillonTextWriter w(text, sizeof text);
            w.Integer(formats[i].c_str(), v);
            char ref[64];
            // The direct formatter serves as reference here, as it is itself compared with
            // snprintf in the test above.
            QuillonFormatInteger(ref, sizeof ref, formats[i].c_str(), v);
            ASSERT_STREQ(text, ref) << formats[i] << " pass " << pass;
        }
    }
}

// A refused format returns -1 and leaves an empty string, not the old content. A cut output is no
// refusal: "00000abc" in 3 bytes returns 8 and keeps "00".
TEST(FormatInteger, RejectsFormatsThatAreNotOneIntegerConversion) {
    char out[16] = "x";
    EXPECT_EQ(QuillonFormatInteger(out, sizeof out, "%f", 1), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(QuillonFormatInteger(out, sizeof out, "%u%u", 1), -1);
    EXPECT_EQ(QuillonFormatInteger(out, sizeof out, "%s", 1), -1);
    EXPECT_EQ(QuillonFormatInteger(out, sizeof out, "", 1), -1);
    EXPECT_EQ(QuillonFormatInteger(out, 3, "%08x", 0xabc), 8);
    EXPECT_STREQ(out, "00");
}

// The exact "%.Nf" path on its own, over every precision it takes: where it
// answers, the bytes are snprintf's; it answers for all ordinary magnitudes.
TEST(FormatDouble, ExactDecimalPathsMatchSnprintf) {
    std::mt19937_64 rng(99);
    // Contains ties, values that carry into a new digit (9.9999999999 becomes 10 at low
    // precision), and both sides of the 64-bit limit: 18446744073709551615.0 is stored as 2^64,
    // while 1.8446744073709550e19 is stored as the largest double below it.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.03125,
                                  0.09375,
                                  1e-300,
                                  -1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  9.5,
                                  99.5,
                                  0.05,
                                  0.15,
                                  1e15,
                                  18446744073709551615.0,
                                  1.8446744073709550e19,
                                  123456789.123456789,
                                  9.9999999999,
                                  -9.5,
                                  99999.95,
                                  1e-17,
                                  0.000999999999,
                                  1e17,
                                  999999999999999999.0};
    for (int i = 0; i < 20000; ++i) {
        // The families are halves scaled down by powers of two, full 53-bit integers scaled down
        // by up to 2^119, random bit patterns, and negative multiples of 1/1024. The bit patterns
        // may be NaN or infinite; the writers may refuse those.
        switch (i % 4) {
        case 0:
            values.push_back(std::ldexp(static_cast<double>(rng() % 100000) + 0.5,
                                        -static_cast<int>(rng() % 30)));
            break;
        case 1:
            values.push_back(
                std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 120)));
            break;
        case 2: {
            uint64_t bits = rng();
            double v;
            memcpy(&v, &bits, 8);
            values.push_back(v);
            break;
        }
        default:
            values.push_back(-static_cast<double>(rng() % 1000000) / 1024.0);
            break;
        }
    }
    // Both exact writers against snprintf at every precision they take.
    const struct {
        char conversion;
        int (*write)(double, int, char*);
        // 20026 values at 18 precisions make 360468 calls for each writer. As refusals are
        // skipped, this minimum is what makes the test fail if a writer starts to decline ordinary
        // values.
        int atLeast; // answers expected: all but the values out of range
    } forms[] = {{'f', FixedDecimalFormat, 250000}, {'e', ScientificDecimalFormat, 180000}};
    for (const auto& form : forms) {
        int answered = 0;
        for (double v : values) {
            for (int precision = 0; precision <= 17; ++precision) {
                char fast[32];
                const int n = form.write(v, precision, fast);
                // A negative result means that the writer does not handle this value and
                // precision, which is allowed; only given answers must match.
                if (n < 0) continue;
                ++answered;
                char format[16];
                std::snprintf(format, sizeof format, "%%.%d%c", precision, form.conversion);
                ASSERT_EQ(fast, Reference(format, v)) << format << " " << v;
                ASSERT_EQ(n, static_cast<int>(strlen(fast)));
            }
        }
        EXPECT_GT(answered, form.atLeast) << form.conversion;
    }
    char text[32];
    // Refusals at the edges: 2^64 is about 1.8e19, so 1e20 does not fit, and precision 18 is one
    // above the highest that is tried in the loop.
    EXPECT_EQ(FixedDecimalFormat(1e20, 0, text), -1); // beyond 64 bits
    EXPECT_EQ(FixedDecimalFormat(1.0, 18, text), -1);
    EXPECT_EQ(FixedDecimalFormat(std::numeric_limits<double>::infinity(), 3, text), -1);
    EXPECT_EQ(ScientificDecimalFormat(1e30, 6, text), -1); // exponent above the precision
    EXPECT_EQ(ScientificDecimalFormat(1e-30, 6, text), -1);
    EXPECT_EQ(ScientificDecimalFormat(std::numeric_limits<double>::quiet_NaN(), 6, text), -1);
}

namespace {

// Doubles of every kind a body field can carry: exact ties, signed zeros,
// denormals, the extremes, NaN and infinities, floats widened to double, and
// random values over the whole exponent range.
std::vector<double> EveryKindOfDouble() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.03125,
                                  -0.03125,
                                  2.5,
                                  0.5,
                                  1.5,
                                  1000.2505,
                                  262861.5,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  1e20,
                                  18446744073709551615.0,
                                  9.5,
                                  99.5,
                                  0.05};
    std::mt19937_64 rng(2024);
    for (int i = 0; i < 4000; ++i) {
        // The top 53 random bits divided by 2^53 give a number in [0, 1), so the mantissa lies in
        // [1, 2). The exponent runs from -1075 to 1024, which reaches denormals and zero at the
        // low end and infinity at the high end.
        const double mantissa = static_cast<double>(rng() >> 11) / 9007199254740992.0 + 1.0;
        const int exponent = static_cast<int>(rng() % 2100) - 1075;
        const double v = std::ldexp(rng() % 2 ? -mantissa : mantissa, exponent);
        values.push_back(v);
        values.push_back(static_cast<double>(static_cast<float>(v)));
        values.push_back(std::round(v * 1e4) / 1e4); // a few decimals, as the logs hold
        values.push_back(std::ldexp(static_cast<double>(rng() % 2000001) - 1000000.0,
                                    -static_cast<int>(rng() % 12)));
    }
    return values;
}

// Formats through a plan and checks what holds for any size: the returned length is that of the
// uncut text, and the guard byte just after the output is untouched. With size 0 the guard is the
// only byte, so nothing may be written, and an empty string is returned without reading the
// buffer.
std::string Planned(const QuillonNumberPlan& plan, double v, size_t size = 2048) {
    std::vector<char> out(size + 1, '#');
    const int n = QuillonWritePlannedDouble(plan, out.data(), size, v);
    char ref[2048];
    const int m = std::snprintf(ref, sizeof ref, plan.format, v);
    EXPECT_EQ(n, m) << plan.format << " " << v << " size " << size;
    EXPECT_EQ(out[size], '#') << "wrote past the output";
    return size == 0 ? std::string() : std::string(out.data());
}

} // namespace

// The planned writers against snprintf over every format of the tables, and
// a few that take the general road, with whole and cut outputs.
TEST(PlannedNumber, DoublesSameBytesAsSnprintf) {
    std::vector<const char*> formats(std::begin(kDoubleFormats), std::end(kDoubleFormats));
    // Adds the default precision, the precisions 0, 17 and 18 around the range of the exact
    // writers, and formats with a width, a sign flag or another conversion.
    for (const char* extra : {"%f", "%0.0f", "%0.17f", "%0.18f", "%10.3f", "%+.2f", "%g"})
        formats.push_back(extra);
    const std::vector<double> values = EveryKindOfDouble();
    for (const char* format : formats) {
        const QuillonNumberPlan plan = QuillonPlanNumber(format);
        for (double v : values) {
            char ref[2048];
            std::snprintf(ref, sizeof ref, format, v);
            ASSERT_EQ(Planned(plan, v), ref) << format << " " << v;
        }
        // Cut output: size 1 has room only for the terminator, and size 5 keeps "-123" of a fixed
        // format. With size 0 snprintf leaves ref unwritten, so it must not be read and the
        // expected text is given as empty.
        for (size_t size : {0u, 1u, 5u, 47u, 48u, 49u}) {
            char ref[2048];
            std::snprintf(ref, size, format, -123456.78125);
            ASSERT_EQ(Planned(plan, -123456.78125, size), size == 0 ? "" : ref)
                << format << " size " << size;
        }
    }
}

TEST(PlannedNumber, IntegersSameBytesAsSnprintfAtEveryLimit) {
    // The limits of each body integer type as they arrive in 32 bits, and
    // each side of every digit-count step.
    std::vector<uint32_t> values = {
        0u,          1u,          0x7Fu,
        0x80u,       0xFFu,       static_cast<uint32_t>(int32_t{-128}),
        0x7FFFu,     0xFFFFu,     static_cast<uint32_t>(int32_t{-32768}),
        0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    // p has 64 bits so that the step after 1000000000 ends the loop; in 32 bits it would wrap and
    // go on.
    for (uint64_t p = 1; p <= 1000000000u; p *= 10)
        for (uint64_t v : {p - 1, p, p + 1})
            values.push_back(static_cast<uint32_t>(v));
    std::mt19937 rng(5);
    // Shifting by 0 to 31 bits brings in short numbers too, which plain 32-bit random values would
    // rarely give.
    for (int i = 0; i < 2000; ++i)
        values.push_back(rng() >> (rng() % 32));
    // The kind is checked besides the text, because a format that slipped to kOther could still
    // print correctly. Upper-case hex, a left-align flag, a precision and a width of 30 are
    // expected there, while a width of 12 keeps its own kind.
    const struct {
        const char* format;
        QuillonNumberPlan::Kind kind;
    } formats[] = {{"%u", QuillonNumberPlan::kUnsigned},    {"%lu", QuillonNumberPlan::kUnsigned},
                   {"%08lu", QuillonNumberPlan::kUnsigned}, {"%12u", QuillonNumberPlan::kUnsigned},
                   {"%x", QuillonNumberPlan::kHex},         {"%02x", QuillonNumberPlan::kHex},
                   {"%04x", QuillonNumberPlan::kHex},       {"%08lx", QuillonNumberPlan::kHex},
                   {"%d", QuillonNumberPlan::kSigned},      {"%ld", QuillonNumberPlan::kSigned},
                   {"%05d", QuillonNumberPlan::kSigned},    {"%12i", QuillonNumberPlan::kSigned},
                   {"%X", QuillonNumberPlan::kOther},       {"%-6u", QuillonNumberPlan::kOther},
                   {"%.3d", QuillonNumberPlan::kOther},     {"%30u", QuillonNumberPlan::kOther}};
    for (const auto& f : formats) {
        const QuillonNumberPlan plan = QuillonPlanNumber(f.format);
        EXPECT_EQ(plan.kind, f.kind) << f.format;
        const bool isSigned =
            f.format[strlen(f.format) - 1] == 'd' || f.format[strlen(f.format) - 1] == 'i';
        for (uint32_t v : values) {
            // Size 6 leaves five characters, so longer results are cut but must still return their
            // full length, such as 8 for "%08lx".
            for (size_t size : {size_t{64}, size_t{48}, size_t{6}}) {
                char out[64];
                char ref[64];
                const int n = QuillonWritePlannedInteger(plan, out, size, v);
                // long is 32 bits on the board: the reference gets the same value.
                const bool isLong = strchr(f.format, 'l') != nullptr;
                int m;
                if (isSigned)
                    m = isLong ? snprintf(ref, size, f.format,
                                          static_cast<long>(static_cast<int32_t>(v)))
                               : snprintf(ref, size, f.format, static_cast<int>(v));
                else
                    m = isLong ? snprintf(ref, size, f.format, static_cast<unsigned long>(v))
                               : snprintf(ref, size, f.format, v);
                ASSERT_EQ(n, m) << f.format << " " << v << " size " << size;
                ASSERT_STREQ(out, ref) << f.format << " " << v << " size " << size;
            }
        }
    }
}

// Compares the digit count with the length of the printed number, on both sides of each power of
// ten. Zero counts as one digit.
TEST(DecimalDigits, CountMatchesThePrintedLength) {
    std::vector<uint64_t> values = {0, UINT64_MAX, UINT32_MAX, uint64_t{UINT32_MAX} + 1};
    for (uint64_t p = 1; p <= 10000000000000000000ull; p *= 10) {
        values.push_back(p - 1);
        values.push_back(p);
        values.push_back(p + 1);
        // 10^19 is the last power of ten in 64 bits. One more multiplication would wrap to a
        // smaller number that still meets the loop condition, so the loop has to be left here.
        if (p > UINT64_MAX / 10) break;
    }
    std::mt19937_64 rng(3);
    for (int i = 0; i < 10000; ++i)
        values.push_back(rng() >> (rng() % 64));
    for (uint64_t v : values) {
        ASSERT_EQ(decimal_digits::Count64(v), static_cast<int>(std::to_string(v).size())) << v;
        // Larger values would be cut by the cast and have a different length, so they go to the
        // 64-bit count only.
        if (v <= UINT32_MAX) {
            ASSERT_EQ(decimal_digits::Count32(static_cast<uint32_t>(v)),
                      static_cast<int>(std::to_string(v).size()))
                << v;
        }
    }
}
