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

// Slicing by eight: table k gives the CRC contribution of a byte followed by k
// zero bytes, so eight bytes are folded with eight lookups and no dependency
// chain between them.
struct SliceTables {
    uint32_t t[8][256];
};

constexpr SliceTables MakeSliceTables() {
    SliceTables s{};
    for (int i = 0; i < 256; ++i) s.t[0][i] = kCrcTable[static_cast<size_t>(i)];
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i)
            s.t[k][i] = (s.t[k - 1][i] >> 8) ^ kCrcTable[s.t[k - 1][i] & 0xFF];
    return s;
}

constexpr SliceTables kSlices = MakeSliceTables();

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

uint32_t QuillonChecksumUpdate(uint32_t crc, const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (; length >= 8; length -= 8, p += 8) {
        const uint32_t low = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        crc = kSlices.t[7][low & 0xFF] ^ kSlices.t[6][(low >> 8) & 0xFF] ^
              kSlices.t[5][(low >> 16) & 0xFF] ^ kSlices.t[4][low >> 24] ^ kSlices.t[3][p[4]] ^
              kSlices.t[2][p[5]] ^ kSlices.t[1][p[6]] ^ kSlices.t[0][p[7]];
    }
    for (; length > 0; --length, ++p) crc = kCrcTable[(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t __C_QuillonCalcChecksumBin(const void* data, size_t length) {
    return QuillonChecksumUpdate(0, data, length);
}

uint32_t __C_QuillonCalcChecksumA(const char* text, const char** end) {
    // Find the end of the covered region first, then fold it in one pass.
    const char* p = text;
    if (*p != '\0') {
        for (++p; !IsControlOrEnd(*p); ++p)
            if (*p == '*' && IsTerminatingStar(p)) break;
    }
    if (end) *end = p;
    if (p == text) return 0;
    return QuillonChecksumUpdate(0, text + 1, static_cast<size_t>(p - text - 1));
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

int QuillonChecksumFramedLineOk(const char* line, int length) {
    if (length < 10 || (line[0] != '#' && line[0] != '%') || line[length - 9] != '*')
        return __C_QuillonChecksumAOk(line);
    uint32_t stored = 0;
    for (int i = length - 8; i < length; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0) return __C_QuillonChecksumAOk(line);
        stored = stored << 4 | static_cast<uint32_t>(digit);
    }
    return QuillonChecksumUpdate(0, line + 1, static_cast<size_t>(length - 10)) == stored ? 1 : 0;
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
