// Hexadecimal digits both ways: the value of a digit character by one table
// lookup in place of three range tests, and lower-case digits written without
// a loop per digit.
#pragma once

#include <cstdint>
#include <cstring>

namespace hex_digits {

struct Values {
    int8_t of[256];
    constexpr Values() : of() {
        for (int b = 0; b < 256; ++b)
            of[b] = -1;
        for (int d = 0; d < 10; ++d)
            of['0' + d] = static_cast<int8_t>(d);
        for (int d = 0; d < 6; ++d) {
            of['a' + d] = static_cast<int8_t>(10 + d);
            of['A' + d] = static_cast<int8_t>(10 + d);
        }
    }
};

inline constexpr Values kValues;

inline int Value(char c) {
    return kValues.of[static_cast<uint8_t>(c)];
}

// The eight lower-case digits of v, most significant first, at at[0..7]:
// each nibble spread into a byte of its own, then all eight turned into
// characters at once ('a' - '0' - 10 = 39 added where the nibble is above 9).
inline void EightLower(uint32_t v, char* at) {
    uint64_t x = v;
    x = ((x & 0xFFFF0000u) << 16) | (x & 0xFFFFu);
    x = ((x & 0x0000FF000000FF00u) << 8) | (x & 0x000000FF000000FFu);
    x = ((x & 0x00F000F000F000F0u) << 4) | (x & 0x000F000F000F000Fu);
    const uint64_t above9 = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    x += 0x3030303030303030u + above9 * 39;
    // Nibble i, counted from the least significant, is byte i of x.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    x = __builtin_bswap64(x);
    std::memcpy(at, &x, 8);
#else
    for (int i = 0; i < 8; ++i)
        at[7 - i] = static_cast<char>(x >> (8 * i));
#endif
}

// Two lower-case digits per byte value.
struct BytePairs {
    char text[512];
    constexpr BytePairs() : text() {
        constexpr char kDigits[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            text[2 * b] = kDigits[b >> 4];
            text[2 * b + 1] = kDigits[b & 0xF];
        }
    }
};

inline constexpr BytePairs kBytePairs;

} // namespace hex_digits
