#include "cBscTo.h"

#include <cmath>

static int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint32_t cBscStrToX(const char* text, const char** end) {
    while (*text == ' ')
        ++text;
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
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

uint32_t cBscDoubleToUint32(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}
