// Address texts: reading the service's forms, the fixed 21-character form,
// and the digit steppers that keep octets and ports in range.

#include <gtest/gtest.h>

#include <string>

#include "IpText.h"

namespace {

// Parses and formats in one go, so expectations can be written as the fixed text. A null portText
// means that no separate port is given.
std::string Formatted(const char* text, const char* portText) {
    char out[kIpTextSize];
    Ip_Format(Ip_Parse(text, portText), out, sizeof out);
    return out;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* portText;
    const char* expected;
};

class IpParseTest : public ::testing::TestWithParam<ParseCase> {};

// Octets are read as decimal despite leading zeros, and kept as bytes: 300 becomes 300 - 256 = 44.
// Each non-digit moves on to the next octet, so 1..2 leaves the second at 0. The port starts after
// the fourth separator and keeps 16 bits: 70000 - 65536 = 4464. A separate port text replaces it,
// and an unreadable one gives 0.
TEST_P(IpParseTest, ReadsOctetsAndPort) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(Formatted(c.text, c.portText), c.expected);
}

const ParseCase kParseCases[] = {
    {"PlainAddress", "192.168.1.29", nullptr, "192.168.001.029:00000"},
    {"PortAfterFourthSeparator", "10.0.0.7:2101", nullptr, "010.000.000.007:02101"},
    {"PortText", "10.1.2.3", "8080", "010.001.002.003:08080"},
    {"PortTextWinsOverTextPort", "10.1.2.3:99", "8080", "010.001.002.003:08080"},
    {"PaddedFormReadsBack", "010.020.030.040:02101", nullptr, "010.020.030.040:02101"},
    {"OctetWrapsAsByte", "300.1.2.3", nullptr, "044.001.002.003:00000"},
    {"EverySeparatorMovesOn", "1..2", nullptr, "001.000.002.000:00000"},
    {"AnyNonDigitSeparates", "7 8/9-1", nullptr, "007.008.009.001:00000"},
    {"TooFewSeparatorsNoPort", "1.2.3", nullptr, "001.002.003.000:00000"},
    {"PortTakenAs16Bits", "1.2.3.4:70000", nullptr, "001.002.003.004:04464"},
    {"PortStopsAtNonDigit", "1.2.3.4:80x1", nullptr, "001.002.003.004:00080"},
    {"UnreadablePortText", "1.2.3.4", "none", "001.002.003.004:00000"},
    {"Empty", "", nullptr, "000.000.000.000:00000"},
    {"Null", nullptr, nullptr, "000.000.000.000:00000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IpParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Just the width and the address are checked, not the port's value: 16 characters up to the colon
// plus five digits make 21.
TEST(IpParse, HugePortStaysAFiveDigitField) {
    // Digits beyond 32 bits wrap rather than overflow; the field keeps its width.
    std::string text = Formatted("1.2.3.4:99999999999999999999", nullptr);
    EXPECT_EQ(text.size(), 21u);
    EXPECT_EQ(text.substr(0, 16), "001.002.003.004:");
}

// As with snprintf, the result is the full length of 21 even though seven characters and the
// terminator fit. A caller can tell from it that the text was cut.
TEST(IpFormat, CutsToTheBuffer) {
    char out[8];
    EXPECT_EQ(Ip_Format(Ip_Parse("10.0.0.1", "1"), out, sizeof out), 21);
    EXPECT_STREQ(out, "010.000");
}

// Used for addresses and ports alike. In an address, digit / 3 picks the octet from the right and
// digit % 3 the place within it, so 11 is the first octet's hundreds.
struct StepCase {
    const char* name;
    const char* text;
    int digit; // counted from the right, dots skipped
    bool up;
    const char* expected;
};

class IpStepDigitTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(IpStepDigitTest, KeepsTheOctetInRange) {
    const StepCase& c = GetParam();
    char text[kIpTextSize];
    std::snprintf(text, sizeof text, "%s", c.text);
    Ip_StepDigit(text, c.digit, c.up);
    EXPECT_STREQ(text, c.expected);
}

const StepCase kIpStepCases[] = {
    {"UnitsWrapUp", "192.168.001.029:00000", 0, true, "192.168.001.020:00000"},
    {"UnitsWrapDown", "192.168.001.020:00000", 0, false, "192.168.001.029:00000"},
    {"LastOctetStopsAt254", "192.168.001.254:00000", 0, true, "192.168.001.250:00000"},
    {"LastOctetUnitsDownTo4", "192.168.001.250:00000", 0, false, "192.168.001.254:00000"},
    {"HundredsUpLimitsTens", "199.168.001.020:00000", 11, true, "209.168.001.020:00000"},
    {"HundredsUpLimitsUnits", "129.168.001.020:00000", 11, true, "220.168.001.020:00000"},
    {"HundredsWrapUp", "223.000.000.001:00000", 11, true, "023.000.000.001:00000"},
    {"HundredsWrapDown", "099.000.000.001:00000", 11, false, "209.000.000.001:00000"},
    {"FirstOctetTensStopAt2", "223.000.000.001:00000", 10, true, "203.000.000.001:00000"},
    {"FirstOctetTensDownToLimit", "209.000.000.001:00000", 10, false, "220.000.000.001:00000"},
    {"MiddleOctetReaches255", "010.254.000.001:00000", 6, true, "010.255.000.001:00000"},
    {"MiddleOctetPast255", "010.255.000.001:00000", 6, true, "010.250.000.001:00000"},
    {"TensStepRechecksUnits", "010.000.249.001:00000", 4, true, "010.000.250.001:00000"},
    {"OtherOctetsUntouched", "255.255.001.255:00000", 5, true, "255.255.101.255:00000"},
    {"AllOnesIsNeverKept", "255.255.254.255:00000", 3, true, "255.255.255.250:00000"},
    {"PortLeftAlone", "001.002.003.004:65535", 0, true, "001.002.003.005:65535"},
    {"DigitOutOfRange", "001.002.003.004:00000", 12, true, "001.002.003.004:00000"},
    {"NegativeDigit", "001.002.003.004:00000", -1, true, "001.002.003.004:00000"},
    {"ShortTextLeftAlone", "1.2.3", 0, true, "1.2.3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IpStepDigitTest, ::testing::ValuesIn(kIpStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PortStepDigitTest : public ::testing::TestWithParam<StepCase> {};

// A digit is limited only while the digits before it equal those of 65535. 59999 with the first
// digit up gives 69999; the second 9 exceeds 5 and becomes 0, after which the rest is free: 60999.
// 64999 with the second digit up gives 65999, where the third is cut instead: 65099.
TEST_P(PortStepDigitTest, KeepsThePortAtMost65535) {
    const StepCase& c = GetParam();
    char text[8];
    std::snprintf(text, sizeof text, "%s", c.text);
    Port_StepDigit(text, c.digit, c.up);
    EXPECT_STREQ(text, c.expected);
}

const StepCase kPortStepCases[] = {
    {"FirstWrapsUp", "65535", 4, true, "05535"},
    {"FirstWrapsDown", "00000", 4, false, "60000"},
    {"FirstUpClearsOverLimits", "59999", 4, true, "60999"},
    {"SecondTo5After6", "64999", 3, true, "65099"},
    {"SecondDownToLimit", "60000", 3, false, "65000"},
    {"SecondPast5After6", "65000", 3, true, "60000"},
    {"SecondFreeWithout6", "59000", 3, true, "50000"},
    {"FourthStopsAt3", "65539", 1, true, "65509"},
    {"FifthDownToLimit", "65530", 0, false, "65535"},
    {"FifthFreeBelow6553", "65520", 0, false, "65529"},
    {"DigitOutOfRange", "12345", 5, true, "12345"},
    {"ShortTextLeftAlone", "123", 0, true, "123"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortStepDigitTest, ::testing::ValuesIn(kPortStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
