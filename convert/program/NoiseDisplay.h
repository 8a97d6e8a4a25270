// Shows bytes that did not become messages (-x).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Level 1: "<0x%02x,%c>" with the character, or '?' outside 32-125;
// level 2: the raw byte; other levels: nothing.
void noise_print(FILE* out, int level, uint8_t byte);

// The same text into out (room for 8 characters, no terminator); returns
// its length.
size_t noise_format(int level, uint8_t byte, char* out);
