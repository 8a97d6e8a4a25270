// NMEA sentence framing and the NMEA checksum.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NMEAChecksum.h"
#include "NmeaParseByte.h"

namespace {

// A sentence with its correct checksum digits (upper case).
std::string sentence(const std::string& body, const char* end = "\r\n") {
    // The sum covers the characters between '$' and '*'. The cast keeps bytes above 0x7F from
    // being sign-extended, so the result stays within two digits, and %02X pads small sums: "AB"
    // gives 0x41 ^ 0x42 = 3, written as "03".
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char digits[3];
    snprintf(digits, sizeof digits, "%02X", sum);
    return "$" + body + "*" + digits + end;
}

// Runs one fresh parser over the whole input and copies its buffer at the moment a sentence
// completes, before the next byte is fed in.
std::vector<std::string> feed(const std::string& input) {
    NmeaParseState parser;
    NmeaParseInit(&parser);
    std::vector<std::string> found;
    for (char c : input) {
        if (NmeaParseByte(static_cast<uint8_t>(c), &parser) == NMEA_PARSE_DONE)
            found.emplace_back(parser.buffer);
    }
    return found;
}

struct ChecksumCase {
    const char* text;
    int ok;
};

// Both digits must be present and must be hexadecimal. An empty body sums to 0, which is why
// "$*00" passes.
TEST(NmeaChecksum, AcceptsMatchingDigitsOfEitherCase) {
    const std::string good = sentence("GPGGA,123519,4807.038,N");
    std::string lower = good;
    for (char& c : lower)
        c = static_cast<char>(tolower(c));
    const ChecksumCase cases[] = {
        {good.c_str(), 1},
        {"$GPXTE,A,A,0.67,L,N*6F", 1},
        {"$GPXTE,A,A,0.67,L,N*6f", 1},
        {"noise$GPXTE,A,A,0.67,L,N*6F", 1}, // checked from the first '$'
        {"$GPXTE,A,A,0.67,L,N*6E", 0},
        {"$GPXTE,A,A,0.67,L,N*6", 0}, // one digit
        {"$GPXTE,A,A,0.67,L,N*G6", 0},
        {"$GPXTE,A,A,0.67,L,N", 0},   // no '*'
        {"GPXTE,A,A,0.67,L,N*6F", 0}, // no '$'
        {"$*00", 1},
        {"", 0},
    };
    for (const ChecksumCase& c : cases)
        EXPECT_EQ(__C_NMEAChecksumOk(c.text), c.ok) << c.text;
}

// Without a '*' the sum ends at the carriage return and stop points to it, so "CD" on the next
// line does not count.
TEST(NmeaChecksum, StopsAtLineEndWithoutStar) {
    const char* stop = nullptr;
    EXPECT_EQ(NMEAChecksumCalc("$AB\r\nCD", &stop), 'A' ^ 'B');
    EXPECT_EQ(*stop, '\r');
}

TEST(NmeaFraming, CrLfSentenceCompletesOnCarriageReturn) {
    const std::string s = sentence("GPRMC,1,2,3");
    NmeaParseState parser;
    NmeaParseInit(&parser);
    std::vector<int> states;
    for (char c : s)
        states.push_back(NmeaParseByte(static_cast<uint8_t>(c), &parser));
    // The second to last byte is the carriage return, so the sentence is reported before its line
    // feed arrives.
    ASSERT_EQ(states[s.size() - 2], NMEA_PARSE_DONE);
    EXPECT_EQ(std::string(parser.buffer), s.substr(0, s.size() - 1)); // ends "*HH\r"
    EXPECT_EQ(states.back(), NMEA_PARSE_TRAILER);                     // line feed swallowed
}

// found lists the exact buffer contents, including the one character that ended each sentence.
struct FramingCase {
    const char* name;
    std::string input;
    std::vector<std::string> found;
};

class NmeaFramingCases : public ::testing::TestWithParam<FramingCase> {};

TEST_P(NmeaFramingCases, FindsCheckedSentences) {
    EXPECT_EQ(feed(GetParam().input), GetParam().found);
}

// This one ends in a bare line feed and comes back whole. kB ends in CR LF and completes on the
// CR, so cases expecting it cut off the last character.
const std::string kA = sentence("GPGSA,A,3,04,05", "\n");
const std::string kB = sentence("GPVTG,054.7,T", "\r\n");
const std::string kBadSum = "$GPVTG,054.7,T*00\r\n";

// The sum of kB is 2E, so lowering its digits gives "2e". The framer does not take that, although
// the checksum function above accepts both cases.
std::string lowerDigits(std::string s) {
    const size_t star = s.find('*');
    for (size_t i = star + 1; i < star + 3; ++i)
        s[i] = static_cast<char>(tolower(s[i]));
    return s;
}

// Any character after the two digits completes a sentence and is kept with it, as the "X" in
// back_to_back_without_line_end shows. A '$' inside a sentence drops what was collected and starts
// a new one.
INSTANTIATE_TEST_SUITE_P(
    Streams, NmeaFramingCases,
    ::testing::Values(FramingCase{"single", kA, {kA}},
                      FramingCase{"noise_around",
                                  "xx" + kA + "#BESTPOSA\r\n" + kB,
                                  {kA, kB.substr(0, kB.size() - 1)}},
                      FramingCase{"back_to_back_without_line_end",
                                  sentence("AB", "X") + sentence("CD", "\n"),
                                  {sentence("AB", "X"), sentence("CD", "\n")}},
                      FramingCase{"dollar_right_after",
                                  sentence("AB", "\r") + sentence("CD", "\r"),
                                  {sentence("AB", "\r"), sentence("CD", "\r")}},
                      FramingCase{"bad_checksum_dropped", kBadSum + kA, {kA}},
                      FramingCase{"lower_case_digits_not_recognised", lowerDigits(kB), {}},
                      FramingCase{"space_breaks_sentence", "$GP GSA*00\r\n" + kA, {kA}},
                      FramingCase{"dollar_restarts_sentence", "$GPGSA,1,2$" + kA.substr(1), {kA}},
                      FramingCase{"stray_dollar_before", "\xAA$" + kA, {kA}},
                      FramingCase{"overlong_sentence_dropped",
                                  "$" + std::string(2000, 'A') + "*41\r\n" + kA,
                                  {kA}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST(NmeaFraming, LongestSentenceFitsBuffer) {
    // '$' and 1018 more body characters fill the buffer up to the four bytes
    // kept for '*', the digits, the line end and the terminator.
    const std::string body(kNmeaBufferSize - 6, 'B');
    const std::string s = sentence(body, "\n");
    // The pieces add up to the buffer size: '$', size - 6 body characters, '*', two digits, the
    // line feed and the terminator.
    ASSERT_EQ(s.size() + 1, static_cast<size_t>(kNmeaBufferSize));
    EXPECT_EQ(feed(s), std::vector<std::string>{s});
    // One more body character with a matching checksum is dropped, so here it is the length alone
    // that decides.
    EXPECT_TRUE(feed(sentence(body + "B", "\n")).empty());
}

} // namespace
