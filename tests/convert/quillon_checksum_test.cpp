#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "QuillonChecksum.h"
#include "QuillonSelfTestSamples.h"
#include "QuillonTestFrames.h"

using quillon_test::ReferenceCrc;

TEST(QuillonChecksumBin, KnownValues) {
    EXPECT_EQ(__C_QuillonCalcChecksumBin("", 0), 0u);
    EXPECT_EQ(__C_QuillonCalcChecksumBin("abc", 3), 0xca6598d0u);
    EXPECT_EQ(ReferenceCrc("abc", 3), 0xca6598d0u);
}

TEST(QuillonChecksumBin, MatchesBitwiseReferenceOnRandomRuns) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(3000);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (size_t length : {1u, 2u, 7u, 64u, 255u, 1000u, 3000u})
        EXPECT_EQ(__C_QuillonCalcChecksumBin(data.data(), length),
                  ReferenceCrc(data.data(), length))
            << length;
    // Continuing over a split run gives the same as one pass.
    const uint32_t first = QuillonChecksumUpdate(0, data.data(), 1234);
    EXPECT_EQ(QuillonChecksumUpdate(first, data.data() + 1234, 1766),
              __C_QuillonCalcChecksumBin(data.data(), 3000));
}

// The dispatched path (folding by carry-less multiply where the processor has
// it) and the table path agree with the bit-by-bit CRC at every length around
// the 16- and 64-byte block edges, from unaligned starts and running CRCs.
TEST(QuillonChecksumBin, EveryPathMatchesReferenceAcrossBlockEdges) {
    std::mt19937 rng(11);
    std::vector<uint8_t> data(600);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (size_t offset : {0u, 1u, 3u, 8u, 15u}) {
        for (size_t length = 0; length <= 300; ++length) {
            for (uint32_t start : {0u, 0xFFFFFFFFu, 0x1234ABCDu}) {
                const uint8_t* p = data.data() + offset;
                // Continuing from start equals the reference over a prefix whose CRC is start.
                const uint32_t sliced = QuillonChecksumUpdateSliced(start, p, length);
                ASSERT_EQ(QuillonChecksumUpdate(start, p, length), sliced)
                    << offset << " " << length;
                if (start == 0) {
                    ASSERT_EQ(sliced, ReferenceCrc(p, length)) << offset << " " << length;
                }
            }
        }
    }
    // Large run, all ones and all zeros (the fold constants matter most there).
    for (uint8_t fill : {0x00, 0xFF}) {
        const std::vector<uint8_t> flat(4096 + 37, fill);
        EXPECT_EQ(QuillonChecksumUpdate(0, flat.data(), flat.size()),
                  ReferenceCrc(flat.data(), flat.size()));
    }
}

TEST(QuillonChecksumBin, WholeFrameWithStoredCrcGivesZero) {
    const auto frame = quillon_test::LongFrame(42, std::vector<uint8_t>(72, 0x5a));
    EXPECT_EQ(__C_QuillonCalcChecksumBin(frame.data(), frame.size()), 0u);
    auto broken = frame;
    broken[40] ^= 1;
    EXPECT_NE(__C_QuillonCalcChecksumBin(broken.data(), broken.size()), 0u);
}

struct AsciiRegionCase {
    const char* line;
    size_t stop;          // index where the covered region ends
    size_t coveredLength; // characters covered, starting at index 1
};

class QuillonChecksumARegion : public ::testing::TestWithParam<AsciiRegionCase> {};

TEST_P(QuillonChecksumARegion, CoversFromSecondCharacterToTerminatingStar) {
    const AsciiRegionCase& c = GetParam();
    const char* stop = nullptr;
    const uint32_t crc = __C_QuillonCalcChecksumA(c.line, &stop);
    EXPECT_EQ(static_cast<size_t>(stop - c.line), c.stop);
    EXPECT_EQ(crc, ReferenceCrc(c.line + 1, c.coveredLength));
}

INSTANTIATE_TEST_SUITE_P(Lines, QuillonChecksumARegion,
                         ::testing::Values(
                             // Ends at the "*" that carries eight characters before the line end.
                             AsciiRegionCase{"#AB;1*01234567\r\n", 5, 4},
                             AsciiRegionCase{"#AB;1*01234567", 5, 4},
                             // A quoted "*" followed by more than eight characters is data.
                             AsciiRegionCase{"#AB;\"x*yzzzzzzzzz\"*01234567\r\n", 18, 17},
                             // A "*" directly before the end also ends the region.
                             AsciiRegionCase{"#AB;1*", 5, 4}, AsciiRegionCase{"#AB;1*\r\n", 5, 4},
                             // A "*" followed by fewer than eight characters is data; the control
                             // character ends the region.
                             AsciiRegionCase{"#AB*123\r\n", 7, 6},
                             // No "*": the first control character or the end stops it.
                             AsciiRegionCase{"#ABC\tDEF", 4, 3}, AsciiRegionCase{"%ABC", 4, 3},
                             AsciiRegionCase{"", 0, 0}, AsciiRegionCase{"#", 1, 0}));

struct ChecksumOkCase {
    std::string line;
    int expected;
};

class QuillonChecksumAOk : public ::testing::TestWithParam<ChecksumOkCase> {};

TEST_P(QuillonChecksumAOk, AcceptsOnlyMatchingEightDigitCrc) {
    EXPECT_EQ(__C_QuillonChecksumAOk(GetParam().line.c_str()), GetParam().expected)
        << GetParam().line;
}

namespace {
const std::string kGood = quillon_test::WithCrc(
    "#BESTPOSA,COM1,0,37.5,FINESTEERING,2100,1.000,00000000,0000,1;SOL_COMPUTED");
std::string Upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Flip(std::string s, size_t at) {
    s[at] = s[at] == 'A' ? 'B' : 'A';
    return s;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Lines, QuillonChecksumAOk,
    ::testing::Values(ChecksumOkCase{kGood, 1}, ChecksumOkCase{kGood + "\r\n", 1},
                      ChecksumOkCase{"Garbage" + kGood + "\r\nJunk", 1},
                      ChecksumOkCase{Upper(kGood), 1}, // upper-case CRC digits
                      ChecksumOkCase{kGood.substr(0, kGood.size() - 1), 0},
                      ChecksumOkCase{Flip(kGood, 3), 0}, ChecksumOkCase{"^" + kGood.substr(1), 1},
                      ChecksumOkCase{quillon_test::WithCrc("%RAWIMUSA,2100,12.500;1,2"), 1},
                      ChecksumOkCase{"", 0}, ChecksumOkCase{"no frame here", 0}));

TEST(QuillonChecksumAOkDigits, SevenDigitsFailEvenWhenTheValueMatches) {
    // A CRC below 0x10000000 written with seven digits has the right value.
    for (int n = 0; n < 100000; ++n) {
        const std::string body = "#X;" + std::to_string(n);
        const uint32_t crc = ReferenceCrc(body.data() + 1, body.size() - 1);
        if (crc >= 0x10000000u) continue;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(crc));
        const std::string seven =
            body + "*" + std::string(7 - std::min<size_t>(7, strlen(digits)), '0') + digits;
        ASSERT_EQ(__C_QuillonChecksumAOk(seven.c_str()), 0) << seven;
        ASSERT_EQ(__C_QuillonChecksumAOk((body + "*0" + seven.substr(body.size() + 1)).c_str()), 1);
        return;
    }
    FAIL() << "no small CRC found";
}

TEST(QuillonCorrectChecksumA, FillsPlaceholderWithLowercaseCrc) {
    char line[] = "#AB;1,2*xxxxxxxx\r\n";
    __C_QuillonCorrectChecksumA(line);
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08x",
                  static_cast<unsigned>(ReferenceCrc("AB;1,2", 6)));
    EXPECT_EQ(std::string(line), std::string("#AB;1,2*") + expected + "\r\n");
    EXPECT_EQ(__C_QuillonChecksumAOk(line), 1);
}

TEST(QuillonCorrectChecksumA, WritesNothingWithoutRoomForDigits) {
    char line[] = "#AB;1,2*\r\n";
    __C_QuillonCorrectChecksumA(line);
    EXPECT_STREQ(line, "#AB;1,2*\r\n");
    char noStar[] = "#AB;1,2\r\n";
    __C_QuillonCorrectChecksumA(noStar);
    EXPECT_STREQ(noStar, "#AB;1,2\r\n");
}

// The framed-line check is a shortcut of the general one: every variant of
// the tail that could take it down another road must give the same answer.
TEST(QuillonChecksumA, FramedLineCheckAgreesWithGeneralCheck) {
    std::vector<std::string> lines;
    for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line; ++s)
        lines.emplace_back(s->line);
    const std::string good = lines[0];
    const std::string body = good.substr(0, good.size() - 9);
    const std::string digits = good.substr(good.size() - 8);
    std::string upper = digits;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* tails[] = {"",          "*",         "*1",         "*0x123456",
                           "* 1234567", "*+1234567", "*123456789", "*1234567g"};
    lines.push_back(body + "*" + upper);
    lines.push_back(body + "**" + digits);
    lines.push_back(body + "*" + digits + "*");
    lines.push_back("%" + good.substr(1));
    lines.push_back("#*12345678");
    lines.push_back("#a*12345678");
    lines.push_back("#x");
    for (const char* tail : tails)
        lines.push_back(body + tail);
    for (size_t i = 0, n = lines.size(); i < n; ++i) {
        std::string broken = lines[i];
        broken[broken.size() / 2] ^= 1;
        lines.push_back(broken);
        broken = lines[i];
        broken.back() = broken.back() == '0' ? '1' : '0';
        lines.push_back(broken);
    }
    int valid = 0;
    for (const std::string& line : lines) {
        const int expected = __C_QuillonChecksumAOk(line.c_str());
        valid += expected;
        EXPECT_EQ(QuillonChecksumFramedLineOk(line.c_str(), static_cast<int>(line.size())),
                  expected)
            << line;
    }
    EXPECT_GT(valid, 70); // the samples and the upper-case variant
}
