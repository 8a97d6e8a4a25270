// printf-identical formatting of one number by a single-conversion printf
// format ("%0.4f", "%lu", "%08lx" ...), fast where the result is provably the
// same: fixed and scientific doubles through std::to_chars, integers by hand.
// Anything else goes to snprintf.
//
// snprintf convention: at most size bytes are written including the 0, and the
// length of the whole text is returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DecimalDigits.h"
#include "ExactDecimalFormat.h"
#include "HexDigits.h"

// A double through a floating conversion (f, F, e, E, g, G, a, A).
int QuillonFormatDouble(char* output, size_t size, const char* format, double value);

// A 32-bit integer through an integer conversion: d and i read the bits as
// signed, u, x, X and o as unsigned, c as a character; a length modifier of l
// prints the same 32-bit value (long is 32 bits on the board). A format that is
// not a single integer conversion writes nothing and returns -1.
int QuillonFormatInteger(char* output, size_t size, const char* format, uint32_t bits);

// One printf conversion "%[flags][width][.precision][length]conversion" with
// nothing around it, parsed once.
struct QuillonDirective {
    bool valid = false;
    bool zeroFlag = false;
    bool otherFlags = false; // '-', '+', ' ', '#'
    int width = 0;
    int precision = -1;
    char length = 0; // 'l', 'h' or 0 ('L', 'j' and friends make it invalid)
    bool doubleLength = false;
    char conversion = 0;
};

QuillonDirective QuillonParseDirective(const char* format);

// The parsed form of a format that never changes (a literal or a layout
// table's text), kept per address so that it is parsed once.
const QuillonDirective& QuillonCachedDirective(const char* format);

// As above with the directive already parsed from format.
int QuillonFormatDoubleAs(const QuillonDirective& directive, char* output, size_t size,
                          const char* format, double value);
int QuillonFormatIntegerAs(const QuillonDirective& directive, char* output, size_t size,
                           const char* format, uint32_t bits);

// A format worked out once for a field that prints many values: the common
// forms get a writer of their own, everything else goes through the
// directive as above.
struct QuillonNumberPlan {
    enum Kind : uint8_t {
        kOther,      // QuillonFormat...As with the directive
        kFixed,      // "%.Nf", N at most 17
        kScientific, // "%.Ne", N at most 17
        kUnsigned,   // "%u", "%lu", zero or space padded to width
        kSigned,     // "%d", "%i", "%ld", padded likewise
        kHex,        // "%x", "%lx", padded likewise
    };
    Kind kind = kOther;
    uint8_t precision = 0;
    uint8_t width = 0;
    bool zeroPad = false;
    const char* format = "";
    QuillonDirective directive;
};

QuillonNumberPlan QuillonPlanNumber(const char* format);

namespace quillon_planned {

// Room for any planned form written in place: 20 digits of width or a sign,
// 20 whole digits, the point and 17 decimals, and the 0.
constexpr size_t kRoom = 48;

// Sign, padding and digits straight into output; digits writes the count
// digits backwards from the end it is given.
template <typename WriteDigits>
int WritePadded(const QuillonNumberPlan& plan, bool negative, int count, char* output,
                WriteDigits digits) {
    const int body = count + (negative ? 1 : 0);
    const int pad = plan.width > body ? plan.width - body : 0;
    char* q = output;
    if (pad == 0) {
        if (negative) *q++ = '-';
    } else if (plan.zeroPad) {
        if (negative) *q++ = '-';
        std::memset(q, '0', static_cast<size_t>(pad));
        q += pad;
    } else {
        std::memset(q, ' ', static_cast<size_t>(pad));
        q += pad;
        if (negative) *q++ = '-';
    }
    q += count;
    digits(q);
    *q = '\0';
    return static_cast<int>(q - output);
}

// "%x" zero padded to a width of at most 8 ("%02x", "%08lx"): the eight
// digits less the leading zeros the width leaves out. Writes eight bytes and
// the 0 after the text, so output needs nine at least; returns the length.
inline int ZeroPaddedHex(int width, uint32_t bits, char* output) {
    const int digits = (35 - __builtin_clz(bits | 1)) / 4;
    const int count = digits > width ? digits : width;
    char all[8];
    hex_digits::EightLower(bits, all);
    uint64_t word;
    std::memcpy(&word, all, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word >>= 8 * (8 - count); // the first characters are the low bytes
#else
    word <<= 8 * (8 - count);
#endif
    std::memcpy(output, &word, sizeof word);
    output[count] = '\0';
    return count;
}

// "%u": at most ten digits and the 0; returns the length.
inline int Unsigned(uint32_t bits, char* output) {
    const int count = decimal_digits::Count32(bits);
    decimal_digits::Backward32(bits, output + count);
    output[count] = '\0';
    return count;
}

// The forms most fields use, written with kRoom bytes at output; -1 when
// the plan is another form (or the value one the exact writers leave to
// snprintf), with nothing written.
inline int CommonDouble(const QuillonNumberPlan& plan, double value, char* output) {
    if (plan.kind == QuillonNumberPlan::kFixed)
        return FixedDecimalFormat(value, plan.precision, output);
    if (plan.kind == QuillonNumberPlan::kScientific)
        return ScientificDecimalFormat(value, plan.precision, output);
    return -1;
}

// "%u", "%lu", "%d" without a width, and "%x" zero padded to at most 8.
inline int CommonInteger(const QuillonNumberPlan& plan, uint32_t bits, char* output) {
    if (plan.kind == QuillonNumberPlan::kHex)
        return plan.zeroPad && plan.width <= 8 ? ZeroPaddedHex(plan.width, bits, output) : -1;
    if (plan.width != 0) return -1;
    if (plan.kind == QuillonNumberPlan::kUnsigned) return Unsigned(bits, output);
    if (plan.kind != QuillonNumberPlan::kSigned) return -1;
    if (static_cast<int32_t>(bits) >= 0) return Unsigned(bits, output);
    output[0] = '-';
    return 1 + Unsigned(0u - bits, output + 1);
}

} // namespace quillon_planned

// snprintf(output, size, plan.format, value) with the result the functions
// above give. Inline: they run for most fields of every message.
inline int QuillonWritePlannedDouble(const QuillonNumberPlan& plan, char* output, size_t size,
                                     double value) {
    if (size >= quillon_planned::kRoom) {
        const int n = quillon_planned::CommonDouble(plan, value, output);
        if (n >= 0) return n;
    }
    return QuillonFormatDoubleAs(plan.directive, output, size, plan.format, value);
}

inline int QuillonWritePlannedInteger(const QuillonNumberPlan& plan, char* output, size_t size,
                                      uint32_t bits) {
    if (size < quillon_planned::kRoom || plan.kind == QuillonNumberPlan::kOther ||
        plan.kind == QuillonNumberPlan::kFixed || plan.kind == QuillonNumberPlan::kScientific)
        return QuillonFormatIntegerAs(plan.directive, output, size, plan.format, bits);
    const int common = quillon_planned::CommonInteger(plan, bits, output);
    if (common >= 0) return common;
    if (plan.kind == QuillonNumberPlan::kHex) {
        const int digits = (35 - __builtin_clz(bits | 1)) / 4;
        return quillon_planned::WritePadded(plan, false, digits, output, [bits, digits](char* end) {
            char all[8];
            hex_digits::EightLower(bits, all);
            std::memcpy(end - digits, all + 8 - digits, static_cast<size_t>(digits));
        });
    }
    bool negative = false;
    if (plan.kind == QuillonNumberPlan::kSigned && static_cast<int32_t>(bits) < 0) {
        negative = true;
        bits = 0u - bits;
    }
    const int count = decimal_digits::Count32(bits);
    return quillon_planned::WritePadded(plan, negative, count, output, [bits](char* end) {
        decimal_digits::Backward32(bits, end);
    });
}
