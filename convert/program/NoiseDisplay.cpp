/*
 * Formats one byte into a small caller-supplied buffer, and prints by writing that text to a
 * stream.
 */
#include "NoiseDisplay.h"

size_t noise_format(int level, uint8_t byte, char* out) {
    if (level == 1) {
        static const char kHex[] = "0123456789abcdef";
        out[0] = '<';
        out[1] = '0';
        out[2] = 'x';
        out[3] = kHex[byte >> 4];
        out[4] = kHex[byte & 15];
        out[5] = ',';
        // The range ends at 125, so '~' (126) is shown as '?' too.
        out[6] = (byte >= 32 && byte <= 125) ? static_cast<char>(byte) : '?';
        out[7] = '>';
        return 8;
    }
    if (level == 2) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    return 0;
}

void noise_print(FILE* out, int level, uint8_t byte) {
    // Exactly the longest form, without a terminator; writing by count also lets a raw zero byte
    // through.
    char text[8];
    const size_t n = noise_format(level, byte, text);
    if (n != 0) std::fwrite(text, 1, n, out);
}
