/*
 * Prints 32-bit integers and doubles through a format holding a single printf directive. The
 * format is first parsed into a directive; common forms then go to hand-written or to_chars code,
 * and the rest to snprintf. Both roads keep snprintf's contract: the result is the full text
 * length even when the output was cut, and a cut output still ends in 0. A directive can be parsed
 * per call, cached by format address, or stored in a number plan.
 */
#include "QuillonNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DecimalDigits.h"
#include "ExactDecimalFormat.h"

// Example: "%05ld" gives zeroFlag, width 5, length 'l' and conversion 'd'. Every early return
// leaves valid unset, and the formatting functions answer such a directive with -1.
QuillonDirective QuillonParseDirective(const char* format) {
    QuillonDirective directive;
    const char* p = format;
    if (*p++ != '%') return directive;
    for (;; ++p) {
        if (*p == '0')
            directive.zeroFlag = true;
        else if (*p == '-' || *p == '+' || *p == ' ' || *p == '#')
            directive.otherFlags = true;
        else
            break;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        directive.width = directive.width * 10 + (*p - '0');
        // Rejecting widths above 1000, and precisions likewise below, keeps the sums from
        // overflowing and bounds the local text buffers further down.
        if (directive.width > 1000) return directive;
    }
    // A point without digits means precision 0, as in printf; without a point the precision stays
    // negative, which later code reads as not given.
    if (*p == '.') {
        directive.precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) {
            directive.precision = directive.precision * 10 + (*p - '0');
            if (directive.precision > 1000) return directive;
        }
    }
    if (*p == 'l' || *p == 'h') {
        directive.length = *p++;
        if (*p == directive.length) {
            directive.doubleLength = true;
            ++p;
        }
    }
    directive.conversion = *p;
    // The conversion must be the last character, so "%d " is invalid. Testing it for 0 first keeps
    // p[1] inside the string.
    if (directive.conversion == '\0' || p[1] != '\0') return directive;
    directive.valid = true;
    return directive;
}

namespace {

// Returns n rather than the count copied, as snprintf does, so a caller detects a cut text by a
// result of at least size. With size 0 nothing is written.
int Copy(const char* text, size_t n, char* output, size_t size) {
    if (size > 0) {
        const size_t copied = n < size ? n : size - 1;
        std::memcpy(output, text, copied);
        output[copied] = '\0';
    }
    return static_cast<int>(n);
}

bool IsIntegerConversion(char c) {
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o' || c == 'c';
}

bool IsFloatingConversion(char c) {
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'a' ||
           c == 'A';
}

// Integers: digits by hand; width with zero or space padding.
int FormatIntegerFast(const QuillonDirective& directive, uint32_t bits, char* output, size_t size) {
    // Filled from the end backwards. The longest case is octal: 4294967295 takes 11 digits, and
    // the sign is not stored here.
    char digits[16];
    char* end = digits + sizeof digits;
    char* p = end;
    bool negative = false;
    uint32_t magnitude = bits;
    unsigned base = 10;
    const char* alphabet = "0123456789abcdef";
    switch (directive.conversion) {
    case 'd':
    case 'i':
        if (static_cast<int32_t>(bits) < 0) {
            negative = true;
            // Unsigned negation also covers the lowest value: bits 0x80000000 give magnitude
            // 2147483648, which an int32_t could not hold.
            magnitude = 0u - bits;
        }
        break;
    case 'x':
        base = 16;
        break;
    case 'X':
        base = 16;
        alphabet = "0123456789ABCDEF";
        break;
    case 'o':
        base = 8;
        break;
    default:
        break;
    }
    // Constant divisors: the compiler turns them into multiplications and
    // shifts, where a divisor held in a variable costs a real division.
    if (base == 10) {
        p = decimal_digits::Backward32(magnitude, end);
    } else if (base == 16) {
        // Testing after the first digit makes a value of zero print "0" instead of nothing.
        do {
            *--p = alphabet[magnitude & 0xF];
            magnitude >>= 4;
        } while (magnitude != 0);
    } else {
        do {
            *--p = alphabet[magnitude & 7];
            magnitude >>= 3;
        } while (magnitude != 0);
    }
    const int digitCount = static_cast<int>(end - p);
    const int bodyLength = digitCount + (negative ? 1 : 0);
    // "%05d" with -42 has 2 digits and a body of 3, so pad is 2 and the text is "-0042". Spaces go
    // before the sign, zeros after it.
    const int pad = directive.width > bodyLength ? directive.width - bodyLength : 0;

    const int total = bodyLength + pad;
    // Equality counts as cut too, because the closing 0 needs a byte of its own.
    if (static_cast<size_t>(total) >= size) {
        // Cut output: build the whole text aside, then copy what fits.
        char text[1100];
        int n = 0;
        if (!directive.zeroFlag)
            for (int i = 0; i < pad; ++i)
                text[n++] = ' ';
        if (negative) text[n++] = '-';
        if (directive.zeroFlag)
            for (int i = 0; i < pad; ++i)
                text[n++] = '0';
        std::memcpy(text + n, p, static_cast<size_t>(digitCount));
        n += digitCount;
        return Copy(text, static_cast<size_t>(n), output, size);
    }
    char* q = output;
    if (!directive.zeroFlag)
        for (int i = 0; i < pad; ++i)
            *q++ = ' ';
    if (negative) *q++ = '-';
    if (directive.zeroFlag)
        for (int i = 0; i < pad; ++i)
            *q++ = '0';
    for (int i = 0; i < digitCount; ++i)
        *q++ = p[i];
    *q = '\0';
    return total;
}

int FormatIntegerSlow(const QuillonDirective& directive, const char* format, uint32_t bits,
                      char* output, size_t size) {
    // The argument passed to snprintf must have the type the directive names. Signed conversions
    // go through int32_t first, so 0xFFFFFFFF prints as -1 even where long has 64 bits; the
    // unsigned ones are widened with zeros.
    const bool isLong = directive.length == 'l' && !directive.doubleLength;
    if (directive.length == 'l' && directive.doubleLength) {
        if (directive.conversion == 'd' || directive.conversion == 'i')
            return std::snprintf(output, size, format,
                                 static_cast<long long>(static_cast<int32_t>(bits)));
        return std::snprintf(output, size, format, static_cast<unsigned long long>(bits));
    }
    switch (directive.conversion) {
    case 'd':
    case 'i':
        if (isLong)
            return std::snprintf(output, size, format,
                                 static_cast<long>(static_cast<int32_t>(bits)));
        return std::snprintf(output, size, format, static_cast<int>(static_cast<int32_t>(bits)));
    case 'c':
        return std::snprintf(output, size, format, static_cast<int>(bits));
    default:
        if (isLong) return std::snprintf(output, size, format, static_cast<unsigned long>(bits));
        return std::snprintf(output, size, format, static_cast<unsigned>(bits));
    }
}

} // namespace

int QuillonFormatDouble(char* output, size_t size, const char* format, double value) {
    return QuillonFormatDoubleAs(QuillonParseDirective(format), output, size, format, value);
}

int QuillonFormatDoubleAs(const QuillonDirective& directive, char* output, size_t size,
                          const char* format, double value) {
    // A length modifier is refused here, so "%lf" gives -1 and an empty output just as "%d" does.
    if (!directive.valid || !IsFloatingConversion(directive.conversion) || directive.length != 0) {
        if (size > 0) output[0] = '\0';
        return -1;
    }
    // std::to_chars with an explicit precision produces exactly what printf
    // does for %.Nf and %.Ne (same correctly rounded digits, same exponent
    // form), so the common table formats take that road.
    const bool fastForm = (directive.conversion == 'f' || directive.conversion == 'e') &&
                          !directive.otherFlags && directive.width == 0 && std::isfinite(value);
    // The zero flag needs no check, since without a width there is nothing to pad. Infinities and
    // NaN are left to snprintf.
    if (fastForm) {
        const int precision = directive.precision < 0 ? 6 : directive.precision;
        // Most table values: exact integer arithmetic, a fraction of the
        // cost of to_chars.
        char exact[32];
        const int n = directive.conversion == 'f'
                          ? FixedDecimalFormat(value, precision, exact)
                          : ScientificDecimalFormat(value, precision, exact);
        // A negative n means the exact writer gave no text, and to_chars takes over.
        if (n >= 0) return Copy(exact, static_cast<size_t>(n), output, size);
        const std::chars_format form =
            directive.conversion == 'f' ? std::chars_format::fixed : std::chars_format::scientific;
        // Writes straight into the output, keeping one byte for the closing 0; the test also stops
        // size - 1 from wrapping at size 0. If the text does not fit, it is built aside below and
        // cut by Copy.
        if (size > 1) {
            const std::to_chars_result direct =
                std::to_chars(output, output + size - 1, value, form, precision);
            if (direct.ec == std::errc()) {
                *direct.ptr = '\0';
                return static_cast<int>(direct.ptr - output);
            }
        }
        // Large enough for the longest fixed text: a sign, 309 integer digits, the point and 1000
        // decimals make 1311 characters.
        char text[1400];
        const std::to_chars_result local =
            std::to_chars(text, text + sizeof text, value, form, precision);
        if (local.ec == std::errc())
            return Copy(text, static_cast<size_t>(local.ptr - text), output, size);
    }
    return std::snprintf(output, size, format, value);
}

int QuillonFormatInteger(char* output, size_t size, const char* format, uint32_t bits) {
    return QuillonFormatIntegerAs(QuillonParseDirective(format), output, size, format, bits);
}

int QuillonFormatIntegerAs(const QuillonDirective& directive, char* output, size_t size,
                           const char* format, uint32_t bits) {
    if (!directive.valid || !IsIntegerConversion(directive.conversion)) {
        if (size > 0) output[0] = '\0';
        return -1;
    }
    // The fast writer ignores precision and length, so forms where they change the text must stay
    // out: "%.5d" sets a minimum digit count, and "%hd" narrows to short, turning 70000 into 4464.
    const bool fastForm =
        directive.conversion != 'c' && !directive.otherFlags && directive.precision < 0 &&
        (directive.length == 0 || (directive.length == 'l' && !directive.doubleLength));
    if (fastForm) return FormatIntegerFast(directive, bits, output, size);
    return FormatIntegerSlow(directive, format, bits, output, size);
}

// The reference points into the slot, so its contents change when another format mapping to the
// same slot is asked for. Entries are recognised by address alone, so a format's text must not
// change while its address stays in use.
const QuillonDirective& QuillonCachedDirective(const char* format) {
    struct Slot {
        const char* format = nullptr;
        QuillonDirective directive;
    };
    // Direct-mapped by address; a collision only costs a new parse.
    static thread_local Slot slots[128];
    // Formats 512 bytes apart share a slot: 0x1000 and 0x1200 both give index 0.
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(format) >> 2) & 127];
    if (slot.format != format) {
        slot.directive = QuillonParseDirective(format);
        slot.format = format;
    }
    return slot.directive;
}

QuillonNumberPlan QuillonPlanNumber(const char* format) {
    QuillonNumberPlan plan;
    plan.format = format;
    plan.directive = QuillonParseDirective(format);
    const QuillonDirective& d = plan.directive;
    // These forms keep the plan's initial kind. The width limit also ensures that the value fits
    // the uint8_t below.
    if (!d.valid || d.otherFlags || d.width > 20) return plan;
    const bool plainLength = d.length == 0 || (d.length == 'l' && !d.doubleLength);
    plan.width = static_cast<uint8_t>(d.width);
    plan.zeroPad = d.zeroFlag;
    if ((d.conversion == 'f' || d.conversion == 'e') && d.length == 0 && d.width == 0 &&
        d.precision <= 17) {
        plan.kind =
            d.conversion == 'f' ? QuillonNumberPlan::kFixed : QuillonNumberPlan::kScientific;
        // Six decimals is printf's default, so "%f" and "%.6f" get the same plan.
        plan.precision = static_cast<uint8_t>(d.precision < 0 ? 6 : d.precision);
    } else if (plainLength && d.precision < 0) {
        if (d.conversion == 'u')
            plan.kind = QuillonNumberPlan::kUnsigned;
        else if (d.conversion == 'd' || d.conversion == 'i')
            plan.kind = QuillonNumberPlan::kSigned;
        else if (d.conversion == 'x')
            plan.kind = QuillonNumberPlan::kHex;
    }
    return plan;
}
