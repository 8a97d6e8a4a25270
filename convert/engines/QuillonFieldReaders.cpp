#include "QuillonFieldReaders.h"

#include "HexDigits.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign and magnitude of a decimal as strtol/strtoul read it; the magnitude
// saturates at 2^32 so the 32-bit limits can be applied afterwards.
struct DecimalText {
    bool negative;
    uint64_t magnitude;
    const char* end; // after the last digit
};

DecimalText ReadDecimal(const char* p) {
    while (IsSpace(*p))
        ++p;
    DecimalText result{false, 0, p};
    if (*p == '+' || *p == '-') {
        result.negative = *p == '-';
        ++p;
    }
    for (; IsDigit(*p); ++p) {
        result.magnitude = result.magnitude * 10 + static_cast<uint64_t>(*p - '0');
        if (result.magnitude > 0x100000000ull) result.magnitude = 0x100000000ull;
    }
    result.end = p;
    return result;
}

// Moves *position past the first separator at or after from (a point inside
// the current field, where the reader stopped), or counts one error and
// leaves *position.
void SkipSeparatorFrom(const char** position, const char* from, char separator, uint32_t* errors) {
    const char* next;
    if (*from == separator && separator != '\0')
        next = from;
    else
        next = separator == '\0' ? nullptr : std::strchr(from, separator);
    if (next == nullptr) {
        ++*errors;
        return;
    }
    *position = next + 1;
}

// Exactly representable powers of ten.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common plain decimal ("-51.11636418888", "1.5e-05") by Clinger's fast
// path: with at most 2^53 as the digits' integer value and a power of ten of
// at most 22, one correctly rounded multiplication or division gives exactly
// the correctly rounded value that strtod returns. Anything else answers false.
//
// Up to 19 digits are summed without an overflow check. Fixed precisions
// print runs of zeros ("-12.0000000000000000" is -12): zeros after the point
// beyond those 19 digits are left out, and trailing zeros are taken off a
// sum above 2^53, which leaves the value as it is.
bool ReadPlainDouble(const char* p, double* value, const char** end) {
    constexpr uint64_t kRoomForDigit = 1000000000000000000ull; // 10^18
    constexpr uint64_t kExact = 9007199254740992ull;           // 2^53
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    const char* const start = p;
    uint64_t digits = 0;
    int scale = 0;
    for (;; ++p) {
        const unsigned c = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (c > 9) break;
        if (digits >= kRoomForDigit) return false;
        digits = digits * 10 + c;
    }
    bool any = p != start;
    if (*p == '.') {
        const char* const fraction = ++p;
        for (;; ++p) {
            const unsigned c = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
            if (c > 9) break;
            if (digits < kRoomForDigit) {
                digits = digits * 10 + c;
                --scale;
            } else if (c != 0) {
                return false;
            }
        }
        any = any || p != fraction;
    }
    if (!any) return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
        if (!IsDigit(*q)) return false;
        int exponent = 0;
        for (; IsDigit(*q); ++q) {
            if (exponent > 1000) return false;
            exponent = exponent * 10 + (*q - '0');
        }
        scale += negativeExponent ? -exponent : exponent;
        p = q;
    }
    if (*p == 'x' || *p == 'X') return false; // hexadecimal to strtod
    while (digits > kExact && digits % 10 == 0) {
        digits /= 10;
        ++scale;
    }
    if (digits > kExact) return false;
    double v;
    if (digits == 0)
        v = 0.0;
    else if (scale >= 0 && scale <= 22)
        v = static_cast<double>(digits) * kPowersOfTen[scale];
    else if (scale < 0 && scale >= -22)
        v = static_cast<double>(digits) / kPowersOfTen[-scale];
    else
        return false;
    *value = negative ? -v : v;
    *end = p;
    return true;
}

} // namespace

void QuillonSkipSeparator(const char** position, char separator, uint32_t* errors) {
    SkipSeparatorFrom(position, *position, separator, errors);
}

int32_t StringDecimalToLong(const char** position, char separator, uint32_t* errors) {
    const DecimalText d = ReadDecimal(*position);
    int32_t value;
    if (d.negative)
        value = d.magnitude >= 0x80000000ull ? INT32_MIN : -static_cast<int32_t>(d.magnitude);
    else
        value = d.magnitude >= 0x7FFFFFFFull ? INT32_MAX : static_cast<int32_t>(d.magnitude);
    SkipSeparatorFrom(position, d.end, separator, errors);
    return value;
}

uint32_t StringDecimalToULong(const char** position, char separator, uint32_t* errors) {
    const DecimalText d = ReadDecimal(*position);
    uint32_t value;
    if (d.magnitude > 0xFFFFFFFFull)
        value = UINT32_MAX;
    else
        value = d.negative ? 0u - static_cast<uint32_t>(d.magnitude)
                           : static_cast<uint32_t>(d.magnitude);
    SkipSeparatorFrom(position, d.end, separator, errors);
    return value;
}

uint32_t StringHexToUlong(const char** position, char separator, uint32_t* errors) {
    uint32_t value = 0;
    const char* p = *position;
    for (int digit; (digit = hex_digits::Value(*p)) >= 0; ++p)
        value = value << 4 | static_cast<uint32_t>(digit);
    SkipSeparatorFrom(position, p, separator, errors);
    return value;
}

double StringToDouble(const char** position, char separator, uint32_t* errors) {
    const char* p = *position;
    double value = 0.0;
    const char* end = p;
    if (ReadPlainDouble(p, &value, &end)) {
        SkipSeparatorFrom(position, end, separator, errors);
        return value;
    }
    // std::from_chars rounds exactly as strtod does; it does not take leading
    // blanks, "+", hexadecimal or a locale, which are left to strtod.
    bool done = false;
    if (IsDigit(*p) || *p == '-' || *p == '.') {
        end = p;
        while (IsDigit(*end) || *end == '.' || *end == '-' || *end == '+' || *end == 'e' ||
               *end == 'E')
            ++end;
        const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
        // "0x..." stops before the x here but is a hexadecimal number to strtod.
        done = r.ec == std::errc() && *r.ptr != 'x' && *r.ptr != 'X';
    }
    if (!done) value = std::strtod(p, nullptr);
    QuillonSkipSeparator(position, separator, errors);
    return value;
}

int copyString(const char** position, char separator, uint32_t* errors, int length,
               uint8_t* output) {
    const int limit = length < 0 ? -length : length;
    const char* p = *position;
    bool quoted = false;
    int copied = 0;
    while (copied < limit && *p != '\0') {
        if (*p == '"') {
            quoted = !quoted;
            ++p;
            continue;
        }
        if (*p == separator && !quoted) break;
        output[copied++] = static_cast<uint8_t>(*p++);
    }
    int written;
    if (length >= 0) {
        std::memset(output + copied, 0, static_cast<size_t>(limit - copied));
        written = limit;
    } else {
        written = (copied + 1 + 3) / 4 * 4;
        std::memset(output + copied, 0, static_cast<size_t>(written - copied));
    }
    *position = p;
    QuillonSkipSeparator(position, separator, errors);
    return written;
}

uint8_t ahexToByte(const char** position, uint32_t* errors) {
    unsigned value = 0;
    for (int i = 0; i < 2; ++i) {
        const char c = **position;
        if (static_cast<unsigned char>(c) < '0') {
            ++*errors;
            break;
        }
        const unsigned char upper = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        const unsigned digit = upper > '9' ? upper - 55u : upper - '0';
        value = value * 16 + digit;
        ++*position;
    }
    return static_cast<uint8_t>(value);
}

uint8_t escPrintCharToByte(const char** position, uint32_t* errors) {
    const char* p = *position;
    if (*p == '\0') {
        ++*errors;
        return 0;
    }
    if (*p != '\\') {
        *position = p + 1;
        return static_cast<uint8_t>(*p);
    }
    if (p[1] == 'x' || p[1] == 'X') {
        *position = p + 2;
        return ahexToByte(position, errors);
    }
    if (p[1] == '\0') {
        ++*errors;
        *position = p + 1;
        return static_cast<uint8_t>('\\');
    }
    *position = p + 2;
    return static_cast<uint8_t>(p[1]);
}
