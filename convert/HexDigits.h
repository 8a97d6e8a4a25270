// Value of each byte as a hexadecimal digit of either case, or -1: one table
// lookup in place of three range tests.
#pragma once

#include <cstdint>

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

} // namespace hex_digits
