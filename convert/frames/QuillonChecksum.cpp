/*
 * Computes a CRC-32 (reflected polynomial 0xEDB88320, no inversion at either end) over binary data
 * and text lines, and checks or rewrites the eight hex digits after a line's star. The carry-less
 * multiply path and the table path work on the same raw register, so on x86-64 a long block is
 * folded first and its tail finished with the tables. The text functions first find where the
 * covered region ends, then sum it in one pass without the line's first character.
 */
#include "QuillonChecksum.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "HexDigits.h"
#include "cBscTo.h"

namespace {

// Each entry is its index after eight shifts through the polynomial. Index 128 reaches 1 after
// seven shifts, and the eighth makes entry 128 equal to 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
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
    for (int i = 0; i < 256; ++i)
        s.t[0][i] = kCrcTable[static_cast<size_t>(i)];
    // An entry of table k is the entry of table k - 1 passed through one more zero byte, so the
    // tables must be filled in rising order of k.
    for (int k = 1; k < kSlices; ++k)
        for (int i = 0; i < 256; ++i)
            s.t[k][i] = (s.t[k - 1][i] >> 8) ^ kCrcTable[s.t[k - 1][i] & 0xFF];
    return s;
}

constexpr SliceTables kSliceTables = MakeSliceTables();

// Puts the first byte in the low bits whatever the host's byte order, as the reflected CRC needs,
// and works at any alignment: 01 02 03 04 gives 0x04030201.
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool IsControlOrEnd(char c) {
    // As a signed char, bytes from 0x80 up would be negative and pass for control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A "*" ends the covered region when it is followed directly by a control
// character or the end, or by exactly eight characters and then one.
bool IsTerminatingStar(const char* star) {
    if (IsControlOrEnd(star[1])) return true;
    // Stopping at the first control character or 0 means star[9] is read only when eight
    // characters of text precede it. "*1234abcd" before a CR ends the region; "*1234" before a CR
    // does not.
    for (int i = 1; i <= 8; ++i)
        if (IsControlOrEnd(star[i])) return false;
    return IsControlOrEnd(star[9]);
}

#if defined(__x86_64__)
// Carry-less multiply folding: four 128-bit lanes folded 64 bytes per step,
// then down to 128, 64 and by Barrett reduction to 32 bits. Takes and gives
// the raw register (no inversion); length a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold128(__m128i acc, __m128i k,
                                                                __m128i next) {
    // Each half of acc is multiplied by its own constant, which moves it forward to the position
    // of next without changing the remainder; XOR then merges the two.
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x11), _mm_clmulepi64_si128(acc, k, 0x00)),
        next);
}

__attribute__((target("pclmul,sse4.1"))) uint32_t FoldClmul(uint32_t crc, const uint8_t* p,
                                                            size_t length) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    const __m128i* in = reinterpret_cast<const __m128i*>(p);
    // The incoming register is XORed into the first four data bytes, which lets a sum continue
    // from an earlier block.
    __m128i x1 = _mm_xor_si128(_mm_loadu_si128(in), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = _mm_loadu_si128(in + 1);
    __m128i x3 = _mm_loadu_si128(in + 2);
    __m128i x4 = _mm_loadu_si128(in + 3);
    in += 4;
    length -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    // The four lanes do not depend on each other here. For 160 bytes, 96 remain after the first
    // load, one step leaves 32, and the single-lane loop below takes those in two steps.
    for (; length >= 64; length -= 64, in += 4) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, k, 0x00);
        const __m128i x6 = _mm_clmulepi64_si128(x2, k, 0x00);
        const __m128i x7 = _mm_clmulepi64_si128(x3, k, 0x00);
        const __m128i x8 = _mm_clmulepi64_si128(x4, k, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, k, 0x11), x5),
                           _mm_loadu_si128(in));
        x2 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x2, k, 0x11), x6),
                           _mm_loadu_si128(in + 1));
        x3 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x3, k, 0x11), x7),
                           _mm_loadu_si128(in + 2));
        x4 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x4, k, 0x11), x8),
                           _mm_loadu_si128(in + 3));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // x1 holds the earliest data, so the lanes must be merged in stream order.
    x1 = Fold128(x1, k, x2);
    x1 = Fold128(x1, k, x3);
    x1 = Fold128(x1, k, x4);
    for (; length >= 16; length -= 16, ++in)
        x1 = Fold128(x1, k, _mm_loadu_si128(in));

    // 128 -> 64 bits.
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
    // k still holds k3k4: the low half of x1, the earlier data, is multiplied by the high constant
    // and added to the high half.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x00),
                       _mm_srli_si128(x1, 4));
    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    // The first product estimates the quotient and the second multiplies it by the polynomial. The
    // XOR then leaves the remainder in the second 32-bit element, which is the one extracted.
    __m128i x2r = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x10);
    x2r = _mm_clmulepi64_si128(_mm_and_si128(x2r, mask32), k, 0x00);
    x1 = _mm_xor_si128(x1, x2r);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HasClmul() {
    // The static asks the CPU once, on the first call.
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

uint32_t UpdateSliced(uint32_t crc, const uint8_t* p, size_t length) {
    const auto& t = kSliceTables.t;
    for (; length >= 16; length -= 16, p += 16) {
        // The register combines with the first four bytes only. A byte's table number is the count
        // of bytes after it in the block, from t[15] for the first to t[0] for the last.
        const uint32_t a = crc ^ Load32(p);
        const uint32_t b = Load32(p + 4);
        const uint32_t c = Load32(p + 8);
        const uint32_t d = Load32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    // Fewer than 16 bytes are left, so this step and the next run at most once each: 29 bytes go
    // as 16, 8, 4 and 1.
    if (length >= 8) {
        const uint32_t a = crc ^ Load32(p);
        const uint32_t b = Load32(p + 4);
        crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
              t[3][b & 0xFF] ^ t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
        p += 8;
        length -= 8;
    }
    if (length >= 4) {
        const uint32_t a = crc ^ Load32(p);
        crc = t[3][a & 0xFF] ^ t[2][(a >> 8) & 0xFF] ^ t[1][(a >> 16) & 0xFF] ^ t[0][a >> 24];
        p += 4;
        length -= 4;
    }
    for (; length > 0; --length, ++p)
        crc = kCrcTable[(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace

uint32_t QuillonChecksumUpdateSliced(uint32_t crc, const void* data, size_t length) {
    return UpdateSliced(crc, static_cast<const uint8_t*>(data), length);
}

uint32_t QuillonChecksumUpdate(uint32_t crc, const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
#if defined(__x86_64__)
    if (length >= 64 && HasClmul()) {
        // FoldClmul needs a multiple of 16: of 100 bytes it takes 96, and the tables take the last
        // 4.
        const size_t folded = length & ~size_t{15};
        crc = FoldClmul(crc, p, folded);
        p += folded;
        length -= folded;
    }
#endif
    return UpdateSliced(crc, p, length);
}

uint32_t __C_QuillonCalcChecksumBin(const void* data, size_t length) {
    return QuillonChecksumUpdate(0, data, length);
}

uint32_t __C_QuillonCalcChecksumA(const char* text, const char** end) {
    // Find the end of the covered region first, then fold it in one pass.
    const char* p = text;
    if (*p != '\0') {
        // The first character is stepped over untested, so it can't end the region. In "#AB*" with
        // eight digits after it, p stops at index 3 and two bytes, A and B, are summed.
        for (++p; !IsControlOrEnd(*p); ++p)
            if (*p == '*' && IsTerminatingStar(p)) break;
    }
    if (end) *end = p;
    // For an empty text the length below would wrap around to a huge value.
    if (p == text) return 0;
    return QuillonChecksumUpdate(0, text + 1, static_cast<size_t>(p - text - 1));
}

int __C_QuillonChecksumAOk(const char* text) {
    while (*text != '\0' && *text != '#' && *text != '%' && *text != '^')
        ++text;
    const char* stop = nullptr;
    const uint32_t crc = __C_QuillonCalcChecksumA(text, &stop);
    // A text with no start character also ends here, since stop is then at its 0.
    if (*stop != '*') return 0;
    const char* digits = stop + 1;
    while (*digits == ' ')
        ++digits;
    const char* digitsEnd = nullptr;
    const uint32_t stored = cBscStrToX(digits, &digitsEnd);
    // The number must span at least eight characters, so a shorter one fails even when its value
    // matches.
    return stored == crc && digitsEnd - digits >= 8 ? 1 : 0;
}

int QuillonChecksumFramedLineOk(const char* line, int length) {
    // The direct path needs the star exactly nine characters from the end; other layouts go to the
    // searching check, which ignores length and so needs a 0-terminated line. Ten is the shortest
    // fit: start character, star and eight digits, with nothing summed.
    if (length < 10 || (line[0] != '#' && line[0] != '%') || line[length - 9] != '*')
        return __C_QuillonChecksumAOk(line);
    uint32_t stored = 0;
    for (int i = length - 8; i < length; ++i) {
        const int digit = hex_digits::Value(line[i]);
        if (digit < 0) return __C_QuillonChecksumAOk(line);
        stored = stored << 4 | static_cast<uint32_t>(digit);
    }
    // With length 20 the star is at index 11 and the ten bytes at 1 to 10 are summed.
    return QuillonChecksumUpdate(0, line + 1, static_cast<size_t>(length - 10)) == stored ? 1 : 0;
}

void __C_QuillonCorrectChecksumA(char* text) {
    const char* stop = nullptr;
    uint32_t crc = __C_QuillonCalcChecksumA(text, &stop);
    if (*stop != '*') return;
    char* digits = text + (stop - text) + 1;
    // All eight places are checked before the first write, so a text that is too short stays
    // unchanged.
    for (int i = 0; i < 8; ++i)
        if (digits[i] == '\0') return; // no placeholder to overwrite
    static const char kHex[] = "0123456789abcdef";
    // Filling from the right puts the lowest four bits last and keeps leading zeros: 0x1A becomes
    // "0000001a". The digits lie outside the covered region, so writing them leaves the checksum
    // valid.
    for (int i = 7; i >= 0; --i, crc >>= 4)
        digits[i] = kHex[crc & 0xF];
}
