/*
 * Prints a byte as hex plus character at level 1, raw at level 2.
 */
#include "NoiseDisplay.h"

void noise_print(FILE* out, int level, uint8_t byte) {
    if (level == 1) {
        const char shown = (byte >= 32 && byte <= 125) ? static_cast<char>(byte) : '?';
        std::fprintf(out, "<0x%02x,%c>", byte, shown);
    } else if (level == 2) {
        std::fputc(byte, out);
    }
}
