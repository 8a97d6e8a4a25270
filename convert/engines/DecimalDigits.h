// Decimal digits of an unsigned integer, two at a time from a pair table.
// Written backwards from the end of a buffer; on 32-bit targets only one
// 64-bit division per eight digits.
#pragma once

#include <cstdint>

namespace decimal_digits {

inline constexpr char kPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly four digits of v (below 10000) at at[0..3]: two pairs, independent.
inline void Four(uint32_t v, char* at) {
    const uint32_t high = v / 100;
    const uint32_t low = v - high * 100;
    at[0] = kPairs[high * 2];
    at[1] = kPairs[high * 2 + 1];
    at[2] = kPairs[low * 2];
    at[3] = kPairs[low * 2 + 1];
}

// Exactly eight digits of v (below 10^8) at at[0..7].
inline void Eight(uint32_t v, char* at) {
    const uint32_t high = v / 10000;
    Four(high, at);
    Four(v - high * 10000, at + 4);
}

// Digits of v ending just before end; returns where they start (at least one digit).
inline char* Backward32(uint32_t v, char* end) {
    char* p = end;
    while (v >= 100) {
        const uint32_t pair = (v % 100) * 2;
        v /= 100;
        p -= 2;
        p[0] = kPairs[pair];
        p[1] = kPairs[pair + 1];
    }
    if (v >= 10) {
        p -= 2;
        p[0] = kPairs[v * 2];
        p[1] = kPairs[v * 2 + 1];
    } else {
        *--p = static_cast<char>('0' + v);
    }
    return p;
}

inline constexpr uint64_t kPowersOfTen[20] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};

// Number of decimal digits of v (1 for 0): the bit length gives the count
// to within one (1233 / 4096 is just above log10(2)), a table settles it.
inline int Count64(uint64_t v) {
    const int bits = 64 - __builtin_clzll(v | 1);
    const int guess = (bits * 1233) >> 12;
    return guess + ((v | 1) >= kPowersOfTen[guess] ? 1 : 0); // | 1: 0 has one digit
}

inline int Count32(uint32_t v) {
    return Count64(v);
}

inline char* Backward64(uint64_t v, char* end) {
    char* p = end;
    while (v > UINT32_MAX) {
        const uint64_t high = v / 100000000u;
        p -= 8;
        Eight(static_cast<uint32_t>(v - high * 100000000u), p);
        v = high;
    }
    return Backward32(static_cast<uint32_t>(v), p);
}

} // namespace decimal_digits
