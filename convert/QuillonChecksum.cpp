/*
 * Computes, checks and writes a reflected CRC-32 that starts from 0 and has no final inversion.
 * The tables are built at compile time, and QuillonChecksumUpdate does the folding for binary data
 * and text alike. The text functions share one scan, which skips the lead character and stops at a
 * terminating star, a control character or the end. Checking compares the result with the digits
 * after the star; correcting overwrites them.
 */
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

// Slicing by sixteen: table k gives the CRC contribution of a byte followed
// by k zero bytes, so sixteen bytes are folded with sixteen independent
// lookups instead of a chain of sixteen dependent ones (16 KiB of tables).
constexpr int kSlices = 16;

struct SliceTables {
    uint32_t t[kSlices][256];
};

constexpr SliceTables MakeSliceTables() {
    SliceTables s{};
    for (int i = 0; i < 256; ++i) s.t[0][i] = kCrcTable[static_cast<size_t>(i)];
    // One more zero byte is one more table step with data 0, so each table is derived from the one
    // before it and k must ascend.
    for (int k = 1; k < kSlices; ++k)
        for (int i = 0; i < 256; ++i)
            s.t[k][i] = (s.t[k - 1][i] >> 8) ^ kCrcTable[s.t[k - 1][i] & 0xFF];
    return s;
}

constexpr SliceTables kSliceTables = MakeSliceTables();

uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool IsControlOrEnd(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A "*" ends the covered region when it is followed directly by a control
// character or the end, or by exactly eight characters and then one.
bool IsTerminatingStar(const char* star) {
    if (IsControlOrEnd(star[1])) return true;
    // Characters are tested in order up to the first terminator, so a short text is not read past
    // its end.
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
    const auto& t = kSliceTables.t;
    for (; length >= 16; length -= 16, p += 16) {
        // The running CRC is 32 bits wide, so it is mixed into the first four bytes only. Byte 0
        // has fifteen bytes after it and uses t[15]; byte 15 uses t[0].
        const uint32_t a = crc ^ Load32(p);
        const uint32_t b = Load32(p + 4);
        const uint32_t c = Load32(p + 8);
        const uint32_t d = Load32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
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
    // Empty text leaves p at text and gives 0; otherwise p moves on by at least one, so the length
    // passed below cannot go negative.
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
    // Spaces are skipped here so that digitsEnd - digits counts digits alone.
    const char* digits = stop + 1;
    while (*digits == ' ') ++digits;
    const char* digitsEnd = nullptr;
    const uint32_t stored = cBscStrToX(digits, &digitsEnd);
    return stored == crc && digitsEnd - digits >= 8 ? 1 : 0;
}

int QuillonChecksumFramedLineOk(const char* line, int length) {
    // The short path needs a star nine characters from the end and eight digits after it; anything
    // else takes the full scan. For "#A*12345678" the length is 11, the star is at index 2 and 11
    // - 10 = 1 byte is covered.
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
    // All eight positions are checked before the first write, so a text that is too short stays
    // unchanged.
    for (int i = 0; i < 8; ++i)
        if (digits[i] == '\0') return; // no placeholder to overwrite
    static const char kHex[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i, crc >>= 4) digits[i] = kHex[crc & 0xF];
}
