#include "QuillonChecksum.h"

#include <array>

#include "cBscTo.h"

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

bool IsControlOrEnd(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A "*" ends the covered region when it is followed directly by a control
// character or the end, or by exactly eight characters and then one.
bool IsTerminatingStar(const char* star) {
    if (IsControlOrEnd(star[1])) return true;
    for (int i = 1; i <= 8; ++i)
        if (IsControlOrEnd(star[i])) return false;
    return IsControlOrEnd(star[9]);
}

} // namespace

uint32_t QuillonChecksumUpdate(uint32_t crc, const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t __C_QuillonCalcChecksumBin(const void* data, size_t length) {
    return QuillonChecksumUpdate(0, data, length);
}

uint32_t __C_QuillonCalcChecksumA(const char* text, const char** end) {
    uint32_t crc = 0;
    const char* p = text;
    if (*p != '\0') {
        for (++p; !IsControlOrEnd(*p); ++p) {
            if (*p == '*' && IsTerminatingStar(p)) break;
            crc = kCrcTable[(crc ^ static_cast<uint8_t>(*p)) & 0xFF] ^ (crc >> 8);
        }
    }
    if (end) *end = p;
    return crc;
}

int __C_QuillonChecksumAOk(const char* text) {
    while (*text != '\0' && *text != '#' && *text != '%' && *text != '^') ++text;
    const char* stop = nullptr;
    const uint32_t crc = __C_QuillonCalcChecksumA(text, &stop);
    if (*stop != '*') return 0;
    const char* digits = stop + 1;
    while (*digits == ' ') ++digits;
    const char* digitsEnd = nullptr;
    const uint32_t stored = cBscStrToX(digits, &digitsEnd);
    return stored == crc && digitsEnd - digits >= 8 ? 1 : 0;
}

void __C_QuillonCorrectChecksumA(char* text) {
    const char* stop = nullptr;
    uint32_t crc = __C_QuillonCalcChecksumA(text, &stop);
    if (*stop != '*') return;
    char* digits = text + (stop - text) + 1;
    for (int i = 0; i < 8; ++i)
        if (digits[i] == '\0') return; // no placeholder to overwrite
    static const char kHex[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i, crc >>= 4) digits[i] = kHex[crc & 0xF];
}
