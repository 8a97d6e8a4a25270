/*
 * Converts addresses with a port between text and binary, and steps single digits of such texts in
 * place. Ip_Parse is lenient about its input, while the two steppers work on fixed columns and so
 * need the zero-padded layout that Ip_Format writes. Both steppers translate a digit number
 * counted from the right into an octet or port position, then leave the change to DigitText_Step
 * with a range function that holds the upper limits.
 */
#include "IpText.h"

#include <cstdio>
#include <cstring>

#include "DigitRow.h"

namespace {

constexpr int kOctetCount = 4;
constexpr int kDottedLength = 15; // "255.255.255.255"
constexpr int kOctetMaxFirst = 223;
constexpr int kOctetMaxLast = 254;
constexpr int kOctetMax = 255;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Like atoi, but wraps instead of overflowing: the service may send anything.
uint32_t ParseDecimal(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint32_t value = 0;
    for (; IsDigit(*text); ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    return negative ? 0u - value : value;
}

// Hundreds 0..2; with hundreds 2 the tens and then the units may not pass
// the octet maximum's own.
DigitLimits OctetRange(const int* digits, int index, int octetMax) {
    // For a maximum of 223 this is 2, so after hundreds 2 the tens reach 2, and after 22 the units
    // reach 3.
    int maxTens = octetMax / 10 % 10;
    switch (index) {
    case 0:
        return {0, 2};
    case 1:
        return {0, digits[0] == 2 ? maxTens : 9};
    default:
        return {0, digits[0] == 2 && digits[1] == maxTens ? octetMax % 10 : 9};
    }
}

// At most 65535, digit by digit.
DigitLimits PortRange(const int* digits, int index, int) {
    static const int kTop[kPortDigitCount] = {6, 5, 5, 3, 5};
    // A digit is capped only while the ones before it equal 65535's own. After 6, 5, 4 the next
    // digit is free up to 9; after 6, 5, 5 it stops at 3.
    for (int i = 0; i < index; ++i)
        if (digits[i] != kTop[i]) return {0, 9};
    return {0, kTop[index]};
}

const uint8_t kOctetPositions[kOctetCount][3] = {{0, 1, 2}, {4, 5, 6}, {8, 9, 10}, {12, 13, 14}};
const uint8_t kPortPositions[kPortDigitCount] = {0, 1, 2, 3, 4};

} // namespace

IpEndpoint Ip_Parse(const char* text, const char* portText) {
    IpEndpoint ip{};
    const char* p = text ? text : "";
    int octet = 0;
    bool portFollows = false;
    for (; *p != '\0'; ++p) {
        if (IsDigit(*p)) {
            // The cast keeps the low eight bits, so "300" is stored as 44 rather than rejected.
            ip.octets[octet] = static_cast<uint8_t>(ip.octets[octet] * 10 + (*p - '0'));
        } else if (++octet == kOctetCount) {
            // Steps past the separator, since the break skips the loop's own increment and
            // ParseDecimal would stop at a ':' and return 0.
            ++p;
            portFollows = true;
            break;
        }
    }
    if (portText)
        ip.port = ParseDecimal(portText);
    else if (portFollows)
        ip.port = ParseDecimal(p);
    return ip;
}

int Ip_Format(const IpEndpoint& ip, char* out, size_t size) {
    return std::snprintf(out, size, "%03u.%03u.%03u.%03u:%05u", static_cast<unsigned>(ip.octets[0]),
                         static_cast<unsigned>(ip.octets[1]), static_cast<unsigned>(ip.octets[2]),
                         static_cast<unsigned>(ip.octets[3]),
                         static_cast<unsigned>(static_cast<uint16_t>(ip.port)));
}

void Ip_StepDigit(char* text, int digit, bool up) {
    if (!text || digit < 0 || digit >= kIpDigitCount) return;
    // The fixed columns are written without further checks, so a shorter text has to be turned
    // away here.
    if (strnlen(text, kDottedLength) < static_cast<size_t>(kDottedLength)) return;
    // Digit 4 from the right falls in octet 3 - 4 / 3 = 2, and 2 - 4 % 3 = 1 picks its tens,
    // character 9 of the text.
    int octet = kOctetCount - 1 - digit / 3;
    int octetMax = octet == 0                 ? kOctetMaxFirst
                   : octet == kOctetCount - 1 ? kOctetMaxLast
                                              : kOctetMax;
    const DigitText number{kOctetPositions[octet], 3, OctetRange};
    DigitText_Step(text, number, 2 - digit % 3, up ? 1 : -1, octetMax);
    // An all-ones address is the broadcast address, never a host.
    if (std::strncmp(text, "255.255.255.255", kDottedLength) == 0) text[kDottedLength - 1] = '0';
}

void Port_StepDigit(char* text, int digit, bool up) {
    if (!text || digit < 0 || digit >= kPortDigitCount) return;
    if (strnlen(text, kPortDigitCount) < static_cast<size_t>(kPortDigitCount)) return;
    const DigitText number{kPortPositions, kPortDigitCount, PortRange};
    DigitText_Step(text, number, kPortDigitCount - 1 - digit, up ? 1 : -1, 0);
}
