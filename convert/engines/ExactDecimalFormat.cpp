// A finite double is m * 2^e exactly, so value * 10^N = m * 5^N * 2^(e+N):
// an integer product and a binary shift. The bits shifted out decide the
// rounding exactly as printf does it: to nearest, an exact tie to the even
// neighbour (0.03125 at four decimals gives 0.0312). Multiplying by 10^N in
// floating point first would round twice and differ on such values.
//
// The product needs up to 93 bits; it is kept as two 64-bit halves so that
// the same code runs on the 32-bit board, which has no 128-bit integers.

#include "ExactDecimalFormat.h"

#include "DecimalDigits.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kPrecisionMax = 17; // 5^17 < 2^40: the product stays below 2^93

constexpr uint64_t kPowersOfFive[kPrecisionMax + 1] = {
    1u,         5u,          25u,         125u,         625u,          3125u,
    15625u,     78125u,      390625u,     1953125u,     9765625u,      48828125u,
    244140625u, 1220703125u, 6103515625u, 30517578125u, 152587890625u, 762939453125u};

struct Wide {
    uint64_t hi;
    uint64_t lo;
};

Wide multiply(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 U128;
    const U128 p = static_cast<U128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
    const uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

bool bitAt(const Wide& w, int k) {
    return ((k < 64 ? w.lo >> k : w.hi >> (k - 64)) & 1) != 0;
}

// Any bit below position k set.
bool anyBelow(const Wide& w, int k) {
    if (k == 0) return false;
    if (k < 64) return (w.lo & ((uint64_t{1} << k) - 1)) != 0;
    if (w.lo != 0) return true;
    return k > 64 && (w.hi & ((uint64_t{1} << (k - 64)) - 1)) != 0;
}

// value * 10^precision rounded as printf rounds; false when it does not fit.
// Inlined into both writers: they run for most floating fields.
__attribute__((always_inline)) inline bool scaledInteger(uint64_t m, int e, int precision,
                                                         uint64_t* result) {
    if (m == 0) {
        *result = 0;
        return true;
    }
    // Without its trailing zero bits m is smaller; the value is the same.
    const int zeros = __builtin_ctzll(m);
    m >>= zeros;
    e += zeros;
    const Wide product = multiply(m, kPowersOfFive[precision]);
    const int shift = e + precision;
    if (shift >= 0) {
        // An integer already: it only has to fit.
        if (product.hi != 0 || shift >= 64 || product.lo > (UINT64_MAX >> shift)) return false;
        *result = product.lo << shift;
        return true;
    }
    const int s = -shift;
    if (s >= 128) { // below half a unit of the last digit: rounds to 0
        *result = 0;
        return true;
    }
    uint64_t quotient;
    if (s < 64) {
        if ((product.hi >> s) != 0) return false;
        quotient = (product.lo >> s) | (product.hi << (64 - s));
    } else {
        quotient = s == 64 ? product.hi : product.hi >> (s - 64);
    }
    // Compare the remainder with half a unit: the bit just below the cut, and
    // whether anything lies below that bit.
    const bool halfBit = bitAt(product, s - 1);
    const bool roundUp = halfBit && (anyBelow(product, s - 1) || (quotient & 1) != 0);
    if (roundUp) {
        if (quotient == UINT64_MAX) return false;
        ++quotient;
    }
    *result = quotient;
    return true;
}

// Writes the last count digits of v backwards before *p (zeros where v has
// fewer) and returns what is left of v. Eight digits at a time as two
// independent halves of four; values that fit in 32 bits take 32-bit
// arithmetic, which the board does in hardware.
__attribute__((always_inline)) inline uint64_t writeDecimals(uint64_t v, int count, char** p) {
    char* q = *p;
    for (; count >= 8; count -= 8, q -= 8) {
        uint64_t high;
        uint32_t low;
        if (v <= UINT32_MAX) {
            high = static_cast<uint32_t>(v) / 100000000u;
            low = static_cast<uint32_t>(v) - static_cast<uint32_t>(high) * 100000000u;
        } else {
            high = v / 100000000u;
            low = static_cast<uint32_t>(v - high * 100000000u);
        }
        decimal_digits::Eight(low, q - 8);
        v = high;
    }
    // Fewer than eight digits left to write: from 32 bits, after one 64-bit
    // step that sets the rest aside when v is wider.
    uint64_t rest = 0;
    uint32_t w = static_cast<uint32_t>(v);
    if (v > UINT32_MAX) {
        rest = v / decimal_digits::kPowersOfTen[count];
        w = static_cast<uint32_t>(v - rest * decimal_digits::kPowersOfTen[count]);
    }
    if (count >= 4) {
        const uint32_t high = w / 10000;
        decimal_digits::Four(w - high * 10000, q - 4);
        w = high;
        q -= 4;
        count -= 4;
    }
    if (count >= 2) {
        const uint32_t high = w / 100;
        std::memcpy(q - 2, decimal_digits::kPairs + (w - high * 100) * 2, 2);
        w = high;
        q -= 2;
        count -= 2;
    }
    if (count == 1) {
        *--q = static_cast<char>('0' + w % 10);
        w /= 10;
    }
    *p = q;
    return rest + w; // one of them is 0
}

// A finite double as sign, m and e with value = m * 2^e; false for
// infinities and NaNs.
struct BinaryParts {
    bool negative;
    uint64_t m;
    int e;
};

bool splitDouble(double value, BinaryParts* parts) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (exponentField == 0x7FF) return false;
    parts->negative = (bits >> 63) != 0;
    parts->m = exponentField == 0 ? fraction : fraction | (uint64_t{1} << 52);
    parts->e = exponentField == 0 ? -1074 : exponentField - 1075;
    return true;
}

} // namespace

int FixedDecimalFormat(double value, int precision, char* text) {
    if (precision < 0 || precision > kPrecisionMax) return -1;
    BinaryParts parts;
    if (!splitDouble(value, &parts)) return -1;
    const bool negative = parts.negative;
    uint64_t scaled;
    if (!scaledInteger(parts.m, parts.e, precision, &scaled)) return -1;

    // The digits, at least precision + 1 of them, written backwards straight
    // into place: the decimals, the point, then the whole part.
    const int count = decimal_digits::Count64(scaled);
    const int whole = count > precision ? count - precision : 1;
    const int n = negative ? 1 : 0;
    text[0] = '-';
    char* const end = text + n + whole + (precision > 0 ? 1 + precision : 0);
    *end = '\0';
    char* p = end;
    if (precision > 0) {
        scaled = writeDecimals(scaled, precision, &p);
        *--p = '.';
    }
    decimal_digits::Backward64(scaled, p);
    return static_cast<int>(end - text);
}

int ScientificDecimalFormat(double value, int precision, char* text) {
    if (precision < 0 || precision > kPrecisionMax) return -1;
    BinaryParts parts;
    if (!splitDouble(value, &parts)) return -1;
    // The printed digits are value * 10^(precision - x) rounded, for the
    // decimal exponent x that leaves precision + 1 of them. The estimate
    // from the binary exponent (1233 / 4096 is just above log10(2)) is off
    // by at most one; rounding up to a power of ten moves x up once more.
    const uint64_t low = decimal_digits::kPowersOfTen[precision];
    const uint64_t high = decimal_digits::kPowersOfTen[precision + 1];
    int x = 0;
    uint64_t digits = 0;
    if (parts.m != 0) {
        const int binaryExponent = parts.e + 63 - __builtin_clzll(parts.m);
        x = binaryExponent >= 0 ? (binaryExponent * 1233) >> 12
                                : -((-binaryExponent * 1233 + 4095) >> 12);
        for (int tries = 0;; ++tries) {
            const int scale = precision - x;
            if (tries == 4 || scale < 0 || scale > kPrecisionMax) return -1;
            if (!scaledInteger(parts.m, parts.e, scale, &digits)) return -1;
            if (digits >= high)
                ++x;
            else if (digits < low)
                --x;
            else
                break;
        }
    }
    char* p = text;
    if (parts.negative) *p++ = '-';
    char* const mantissaEnd = p + 1 + (precision > 0 ? 1 + precision : 0);
    char* q = mantissaEnd;
    if (precision > 0) {
        digits = writeDecimals(digits, precision, &q);
        *--q = '.';
    }
    *--q = static_cast<char>('0' + digits);
    p = mantissaEnd;
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x; // at most 17 here: two digits
    *p++ = decimal_digits::kPairs[magnitude * 2];
    *p++ = decimal_digits::kPairs[magnitude * 2 + 1];
    *p = '\0';
    return static_cast<int>(p - text);
}
