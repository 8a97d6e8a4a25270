// Most input bytes are the body of a binary frame or the text of a line, and
// the framers do nothing with them but store them.  Feeding them one call per
// byte costs several times the reading itself, so runs of such bytes are
// found with a table (or memchr) and copied in one piece.  The conditions
// below mirror the per-byte framers exactly: a run stops before any byte
// that could end, abandon or start something in either framer, and before
// any store that would need a bounds check to fail.

#include "FramerRuns.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What each byte value allows; a run needs every property its states ask for.
enum ByteProperty : uint8_t {
    kLineText = 1,      // printable: extends a '#', '%' or '$' line
    kNmeaBody = 2,      // 0x21..0x7D but '$' and '*': extends an NMEA body
    kNotDollar = 4,     // leaves a hunting NMEA framer hunting
    kNotFrameStart = 8, // neither '#', '%', '$' nor 0xAA: discarded while hunting
};

struct ByteProperties {
    uint8_t value[256];
    constexpr ByteProperties() : value() {
        for (int b = 0; b < 256; ++b) {
            uint8_t p = 0;
            if (b >= 32 && b <= 126) p |= kLineText;
            if (b >= 0x21 && b <= 0x7D && b != '$' && b != '*') p |= kNmeaBody;
            if (b != '$') p |= kNotDollar;
            if (b != '#' && b != '%' && b != '$' && b != 0xAA) p |= kNotFrameStart;
            value[b] = p;
        }
    }
};
constexpr ByteProperties kByteProperties;

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// True when one of the eight bytes is below 0x20, above 0x7E or a '$': the
// usual word-at-a-time tests, exact about whether such a byte is present.
bool hasNonLineByte(uint64_t x) {
    const uint64_t below = (x - 0x20 * kEveryByte) & ~x;
    const uint64_t above = (x + 0x01 * kEveryByte) | x;
    const uint64_t dollars = x ^ ('$' * kEveryByte);
    const uint64_t dollar = (dollars - kEveryByte) & ~dollars;
    return ((below | above | dollar) & kHighBits) != 0;
}

size_t scan(const uint8_t* bytes, size_t limit, uint8_t need) {
    if (need == kNotDollar) {
        const void* dollar = std::memchr(bytes, '$', limit);
        return dollar == nullptr ? limit
                                 : static_cast<size_t>(static_cast<const uint8_t*>(dollar) - bytes);
    }
    size_t n = 0;
    if (need == (kLineText | kNotDollar)) {
#if defined(__SSE2__)
        // The text of a '#' or '%' line: sixteen bytes per step. As signed
        // bytes, 0x80..0xFF are negative, so "above 0x1F and below 0x7F"
        // is exactly the printable range; the first byte outside it or a
        // '$' ends the run.
        const __m128i belowText = _mm_set1_epi8(0x1F);
        const __m128i aboveText = _mm_set1_epi8(0x7F);
        const __m128i dollar = _mm_set1_epi8('$');
        for (; n + 16 <= limit; n += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
            const __m128i text =
                _mm_and_si128(_mm_cmpgt_epi8(x, belowText), _mm_cmplt_epi8(x, aboveText));
            const __m128i taken = _mm_andnot_si128(_mm_cmpeq_epi8(x, dollar), text);
            const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(taken)) & 0xFFFFu;
            if (stops != 0) return n + static_cast<size_t>(__builtin_ctz(stops));
        }
#endif
        // Eight bytes per step.
        for (uint64_t word; n + 8 <= limit; n += 8) {
            std::memcpy(&word, bytes + n, sizeof word);
            if (hasNonLineByte(word)) break;
        }
    }
    while (n < limit && (kByteProperties.value[bytes[n]] & need) == need)
        ++n;
    return n;
}

// Hunting discards every byte but the line feed of a CR LF pair.
long long discardedIn(const uint8_t* bytes, size_t n, uint8_t previous) {
    long long pairs = 0;
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\n' && previous == '\r') ++pairs;
        previous = bytes[i];
    }
    return static_cast<long long>(n) - pairs;
}

} // namespace

size_t FramerRuns_Take(QuillonParseState* p, uint8_t* buffer, int capacity, NmeaParseState* nmea,
                       const uint8_t* bytes, size_t available, bool huntingRuns) {
    size_t limit = available;
    uint8_t need = 0;
    bool store = true;
    if (p->count < 0 || p->count > capacity) return 0;
    switch (p->state) {
    case QUILLON_PARSE_HEADER:
        // Stores up to the header's last byte, which sets the body length.
        if (p->headerLength > capacity || p->count >= p->headerLength - 1) return 0;
        limit = static_cast<size_t>(p->headerLength - 1 - p->count);
        break;
    case QUILLON_PARSE_BODY:
        // Stores up to the frame's last byte, which completes it.
        if (p->frameLength >= capacity || p->count >= p->frameLength - 1) return 0;
        limit = static_cast<size_t>(p->frameLength - 1 - p->count);
        break;
    case QUILLON_PARSE_ASCII:
    case QUILLON_PARSE_DOLLAR:
        // One byte always stays free for the terminator.
        if (p->count >= capacity - 1) return 0;
        limit = static_cast<size_t>(capacity - 1 - p->count);
        need = kLineText;
        break;
    case QUILLON_PARSE_HUNTING:
        if (!huntingRuns) return 0;
        need = kNotFrameStart;
        store = false;
        break;
    default:
        return 0;
    }
    bool storeNmea = false;
    if (nmea->state == NMEA_PARSE_HUNTING) {
        need |= kNotDollar;
    } else if (nmea->state == NMEA_PARSE_BODY) {
        constexpr int kBodyLimit = kNmeaBufferSize - 4;
        if (nmea->length < 0 || nmea->length >= kBodyLimit) return 0;
        if (static_cast<size_t>(kBodyLimit - nmea->length) < limit)
            limit = static_cast<size_t>(kBodyLimit - nmea->length);
        need |= kNmeaBody;
        storeNmea = true;
    } else {
        return 0;
    }
    if (limit > available) limit = available;
    const size_t n = scan(bytes, limit, need);
    if (n == 0) return 0;

    if (store) {
        std::memcpy(buffer + p->count, bytes, n);
        p->count += static_cast<int>(n);
    } else {
        p->discarded += discardedIn(bytes, n, p->previous);
    }
    p->previous = bytes[n - 1];
    if (storeNmea) {
        std::memcpy(nmea->buffer + nmea->length, bytes, n);
        nmea->length += static_cast<int>(n);
    }
    return n;
}
