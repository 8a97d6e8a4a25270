/*
 * Converts bytes, hexadecimal text and doubles to integers, and integers back to bytes. Shifts
 * assemble and split the values, so the byte order is little-endian on any host and pointers need
 * no alignment.
 */
#include "cBscTo.h"

#include <cmath>

uint32_t bytesToUlong(const uint8_t* bytes) {
    // Each byte is widened before its shift, because 0x80 << 24 does not fit in a signed int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t bytesToUshort(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void UlongToBytes(uint32_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

void UshortToBytes(uint16_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

static int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint32_t cBscStrToX(const char* text, const char** end) {
    while (*text == ' ')
        ++text;
    // Digits past the eighth push the earliest ones out: "123456789" gives 0x23456789. Without
    // digits the value is 0 and *end is just after the spaces.
    uint32_t value = 0;
    for (int digit; (digit = HexDigitValue(*text)) >= 0; ++text)
        value = value << 4 | static_cast<uint32_t>(digit);
    if (end) *end = text;
    return value;
}

// The board's float-to-integer instructions saturate; the host's do not, and
// in C++ an out-of-range conversion is undefined. Saturating explicitly gives
// the same bytes on both.
int32_t cBscDoubleToInt32(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are exact as doubles, so the cast below sees only values in range.
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

uint32_t cBscDoubleToUint32(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}
