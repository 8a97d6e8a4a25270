/*
 * Checks the conversion of long and short message headers between text and binary, one direction
 * at a time and then as a round trip. One reference text and the default LongHeaderValues describe
 * the same header, so each direction is compared with the other's input. Outputs are prefilled or
 * followed by guard values, which exposes bytes that were skipped as well as writes past the end.
 * Error counters start at 0 in each case, because the converters report problems by adding to
 * them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonTestFrames.h"

using quillon_test::LongHeader;
using quillon_test::LongHeaderValues;
using quillon_test::ShortHeader;

namespace {
// The text form of a default LongHeaderValues. Changing either one alone breaks the parsing and
// the printing tests.
const char kLongText[] = "#BESTPOSA,COM1,7,37.5,FINESTEERING,2100,262861.500,02000020,b1e4,16248;";

// Parses into a buffer filled with 0xEE and checks the first byte after the header, then trims the
// guard so the result can be compared as a whole. The consumed length is handed back only when the
// caller asks for it.
std::vector<uint8_t> ParseLong(const std::string& text, uint32_t* errors, int* consumed = nullptr) {
    std::vector<uint8_t> header(kQuillonLongHeaderSize + 8, 0xEE);
    const int n = QuillonHeaderAsciiToBinary(text.c_str(), header.data(), errors);
    if (consumed) *consumed = n;
    EXPECT_EQ(header[kQuillonLongHeaderSize], 0xEE) << "wrote past the header";
    header.resize(kQuillonLongHeaderSize);
    return header;
}
} // namespace

TEST(HeaderAsciiToBinary, LongHeaderFieldsAndConsumedLength) {
    uint32_t errors = 0;
    int consumed = 0;
    const auto header = ParseLong(std::string(kLongText) + "SOL_COMPUTED", &errors, &consumed);
    EXPECT_EQ(errors, 0u);
    // The count includes the ";" and stops before the body, so it is also the offset at which the
    // body text begins.
    EXPECT_EQ(consumed, static_cast<int>(strlen(kLongText)));
    // All 28 bytes are compared. Since they started as 0xEE, the parser must also write those that
    // have no field in the text.
    EXPECT_EQ(header, LongHeader(LongHeaderValues{}, 0));
}

// Idle time is stored in halves: 37.5 becomes 75, and 0.7 becomes 1.4 and is stored as 1. Seconds
// become milliseconds rounded to the nearest: 1000.2505 gives 1000251 and 0.0004 gives 0.
// 604799.9995 rounds up to 604800000 and is not wrapped to 0.
TEST(HeaderAsciiToBinary, NumericFieldRules) {
    const struct {
        const char* idle;
        const char* seconds;
        uint8_t idleByte;
        uint32_t milliseconds;
    } cases[] = {{"12.0", "1000.2505", 24, 1000251},
                 {"37.5", "0.0004", 75, 0},
                 {"0.7", "604799.9995", 1, 604800000},
                 {"127.5", "0.0005", 255, 1}};
    for (const auto& c : cases) {
        const std::string text =
            std::string("#BESTPOSA,COM1,0,") + c.idle + ",FINE,1," + c.seconds + ",0,0,0;";
        uint32_t errors = 0;
        const auto header = ParseLong(text, &errors);
        EXPECT_EQ(errors, 0u) << text;
        EXPECT_EQ(header[kQhIdleTime], c.idleByte) << text;
        EXPECT_EQ(bytesToUlong(&header[kQhMilliseconds]), c.milliseconds) << text;
        EXPECT_EQ(header[kQhTimeStatus], 160) << text;
    }
}

// An unknown port is stored as 0xFF and an unknown message name as id 0, while the other fields
// are still read. The error count is only a lower bound, as one fault may lead to more.
TEST(HeaderAsciiToBinary, ErrorsAreCountedAndParsingGoesOn) {
    const struct {
        std::string text;
        uint32_t minErrors;
        int port; // expected port byte, -1 to skip
        int id;   // expected id, -1 to skip
    } cases[] = {
        {"#BESTPOSA,XCOM9,7,37.5,FINESTEERING,2100,1.0,0,0,1;", 1, 0xFF, 42},
        {"#NOSUCHA,COM1,7,37.5,FINESTEERING,2100,1.0,0,0,1;", 1, -1, 0},
        {"#BESTPOSA,COM1,7,37.5,FINESTEERING,2100,1.0,0,0,1", 1, 1, 42}, // no ";"
        {"no frame start", 1, -1, -1},
        {"", 1, -1, -1},
    };
    for (const auto& c : cases) {
        uint32_t errors = 0;
        const auto header = ParseLong(c.text, &errors);
        EXPECT_GE(errors, c.minErrors) << c.text;
        if (c.port >= 0) {
            EXPECT_EQ(header[kQhPort], c.port) << c.text;
        }
        if (c.id >= 0) {
            EXPECT_EQ(bytesToUshort(&header[kQhMessageId]), c.id) << c.text;
        }
    }
}

TEST(HeaderAsciiToBinary, UnknownTimeStatusStoresZeroAndLaterNamesToo) {
    uint32_t errors = 0;
    const auto header = ParseLong("#BESTPOSA,COM1,7,37.5,NOTATIME,2100,1.0,0,0,1;", &errors);
    EXPECT_GE(errors, 1u);
    // The buffer held 0xEE before, so 0 shows that the byte was written and not just left alone.
    EXPECT_EQ(header[kQhTimeStatus], 0);
}

TEST(HeaderAsciiToBinary, ShortHeader) {
    uint32_t errors = 0;
    uint8_t header[kQuillonShortHeaderSize + 4];
    memset(header, 0xEE, sizeof header);
    const char text[] = "%RAWIMUSA,2100,12.5;1,2";
    // 20 is the length of "%RAWIMUSA,2100,12.5;" with its ";". The 12.5 seconds are stored as
    // 12500 milliseconds.
    EXPECT_EQ(QuillonShortHeaderAsciiToBinary(text, header, &errors), 20);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(std::vector<uint8_t>(header, header + 12), ShortHeader(325, 2100, 12500, 0));
    EXPECT_EQ(header[12], 0xEE);
}

TEST(HeaderBinaryToAscii, LongHeaderText) {
    uint32_t errors = 0;
    char out[200];
    const auto header = LongHeader(LongHeaderValues{}, 0);
    const int n = QuillonHeaderBinaryToAscii(header.data(), "#BESTPOSA", out, sizeof out, &errors);
    EXPECT_STREQ(out, kLongText);
    EXPECT_EQ(n, static_cast<int>(strlen(kLongText)));
    EXPECT_EQ(errors, 0u);
}

// Port 4 prints as COM32 without counting as an error; the single error belongs to the time status
// 7, which prints as ?7?. The idle and time values of 1 show the smallest steps, 0.5 and 0.001.
TEST(HeaderBinaryToAscii, UnknownCodesAndUnnamedPorts) {
    LongHeaderValues v;
    v.port = 4;
    v.timeStatus = 7;
    v.idle = 1;
    v.milliseconds = 1;
    uint32_t errors = 0;
    char out[200];
    QuillonHeaderBinaryToAscii(LongHeader(v, 0).data(), "#BESTPOSA", out, sizeof out, &errors);
    EXPECT_STREQ(out, "#BESTPOSA,COM32,7,0.5,?7?,2100,0.001,02000020,b1e4,16248;");
    EXPECT_EQ(errors, 1u);
}

TEST(HeaderBinaryToAscii, ShortHeaderText) {
    uint32_t errors = 0;
    char out[64];
    const int n = QuillonShortHeaderBinaryToAscii(ShortHeader(325, 2100, 12500, 0).data(),
                                                  "%RAWIMUSA", out, sizeof out, &errors);
    EXPECT_STREQ(out, "%RAWIMUSA,2100,12.500;");
    EXPECT_EQ(n, 22);
}

// The idle time and the time of week are printed without going through
// floating point; the text must still be what printf gives for idle / 2.0 and
// milliseconds / 1000.0.
TEST(HeaderBinaryToAscii, IdleAndSecondsMatchPrintfForEveryValueClass) {
    // The fixed values sit where the number of digits changes, around a full week of 604800000
    // milliseconds, and at the top of the 32-bit range. The random ones use a fixed seed, so a
    // failure can be repeated.
    std::vector<uint32_t> milliseconds = {0,          1,          9,         10,         99,
                                          100,        999,        1000,      1001,       262861500,
                                          604799999,  604800000,  999999999, 1000000000, 4294966999,
                                          4294967000, 4294967294, 4294967295};
    std::mt19937 random(20261216);
    for (int i = 0; i < 20000; ++i)
        milliseconds.push_back(static_cast<uint32_t>(random()));
    for (size_t i = 0; i < milliseconds.size(); ++i) {
        LongHeaderValues v;
        v.milliseconds = milliseconds[i];
        // The cast wraps at 256, and the loop runs over 20000 times, so each possible idle byte is
        // covered many times.
        v.idle = static_cast<uint8_t>(i);
        char expected[200];
        std::snprintf(expected, sizeof expected, "#BESTPOSA,COM1,7,%0.1f,FINESTEERING,2100,%0.3f,",
                      v.idle / 2.0, v.milliseconds / 1000.0);
        char out[200];
        uint32_t errors = 0;
        QuillonHeaderBinaryToAscii(LongHeader(v, 0).data(), "#BESTPOSA", out, sizeof out, &errors);
        // The expected text ends after the seconds, so only that much of the output is compared.
        ASSERT_EQ(std::string(out).substr(0, strlen(expected)), expected) << v.milliseconds;

        char shortExpected[64];
        std::snprintf(shortExpected, sizeof shortExpected, "%%RAWIMUSA,2100,%0.3f;",
                      v.milliseconds / 1000.0);
        QuillonShortHeaderBinaryToAscii(ShortHeader(325, 2100, v.milliseconds, 0).data(),
                                        "%RAWIMUSA", out, sizeof out, &errors);
        ASSERT_STREQ(out, shortExpected);
    }
}

TEST(HeaderBinaryToAscii, TooSmallOutputIsCutNeverOverrun) {
    const auto header = LongHeader(LongHeaderValues{}, 0);
    const int full = static_cast<int>(strlen(kLongText));
    for (int size = 0; size <= full + 1; ++size) {
        std::vector<char> out(static_cast<size_t>(size) + 16, '#');
        uint32_t errors = 0;
        const int n =
            QuillonHeaderBinaryToAscii(header.data(), "#BESTPOSA", out.data(), size, &errors);
        // The whole text needs full + 1 bytes because of its 0. A size equal to full therefore
        // still gives -1, and only the last round of the loop succeeds.
        EXPECT_EQ(n, size > full ? full : -1) << size;
        for (size_t i = static_cast<size_t>(size); i < out.size(); ++i)
            ASSERT_EQ(out[i], '#') << size;
        if (size > 0) {
            EXPECT_NE(memchr(out.data(), '\0', static_cast<size_t>(size)), nullptr);
        }
    }
}

// The extra lines carry limit values: 65535 in 16-bit fields, an idle time of 100.0 stored as 200,
// and 4294967.295 seconds, which is the largest 32-bit count of milliseconds.
TEST(HeaderRoundTrip, TextToBinaryToText) {
    const char* texts[] = {kLongText, "#RANGEA,COM10,65535,0.0,UNKNOWN,0,0.000,00000000,0000,0;",
                           "#INSPVAA,ICOM7,1,100.0,SATTIME,65535,4294967.295,ffffffff,ffff,65535;"};
    for (const char* text : texts) {
        uint32_t errors = 0;
        const auto header = ParseLong(text, &errors);
        char out[200];
        // The printing function takes the leading "#NAME" from its caller, so it is cut from the
        // text up to the first comma.
        const std::string leading = std::string(text).substr(0, std::string(text).find(','));
        QuillonHeaderBinaryToAscii(header.data(), leading.c_str(), out, sizeof out, &errors);
        EXPECT_STREQ(out, text);
        EXPECT_EQ(errors, 0u);
    }
}
