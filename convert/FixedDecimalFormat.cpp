// A finite double is m * 2^e exactly, so value * 10^N = m * 5^N * 2^(e+N):
// an integer product and a binary shift. The bits shifted out decide the
// rounding exactly as printf does it: to nearest, an exact tie to the even
// neighbour (0.03125 at four decimals gives 0.0312). Multiplying by 10^N in
// floating point first would round twice and differ on such values.
//
// The product needs up to 93 bits; it is kept as two 64-bit halves so that
// the same code runs on the 32-bit board, which has no 128-bit integers.

#include "FixedDecimalFormat.h"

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
bool scaledInteger(uint64_t m, int e, int precision, uint64_t* result) {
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
// fewer) and returns what is left of v. Values that fit in 32 bits take
// 32-bit arithmetic, which the board does in hardware.
uint64_t writeDecimals(uint64_t v, int count, char** p) {
    char* q = *p;
    while (count >= 8 && v > UINT32_MAX) {
        const uint64_t high = v / 100000000u;
        uint32_t low = static_cast<uint32_t>(v - high * 100000000u);
        v = high;
        for (int i = 0; i < 4; ++i) {
            const uint32_t pair = (low % 100) * 2;
            low /= 100;
            q -= 2;
            q[0] = decimal_digits::kPairs[pair];
            q[1] = decimal_digits::kPairs[pair + 1];
        }
        count -= 8;
    }
    if (v <= UINT32_MAX) {
        uint32_t w = static_cast<uint32_t>(v);
        for (; count >= 2; count -= 2) {
            const uint32_t pair = (w % 100) * 2;
            w /= 100;
            q -= 2;
            q[0] = decimal_digits::kPairs[pair];
            q[1] = decimal_digits::kPairs[pair + 1];
        }
        if (count == 1) {
            *--q = static_cast<char>('0' + w % 10);
            w /= 10;
        }
        *p = q;
        return w;
    }
    for (; count >= 2; count -= 2) {
        const uint32_t pair = static_cast<uint32_t>(v % 100) * 2;
        v /= 100;
        q -= 2;
        q[0] = decimal_digits::kPairs[pair];
        q[1] = decimal_digits::kPairs[pair + 1];
    }
    if (count == 1) {
        *--q = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    *p = q;
    return v;
}

} // namespace

int FixedDecimalFormat(double value, int precision, char* text) {
    if (precision < 0 || precision > kPrecisionMax) return -1;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (exponentField == 0x7FF) return -1; // infinity or NaN
    const uint64_t m = exponentField == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int e = exponentField == 0 ? -1074 : exponentField - 1075;
    uint64_t scaled;
    if (!scaledInteger(m, e, precision, &scaled)) return -1;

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
