// Cuts binary log frames and ASCII log lines out of a raw byte stream.
//
// The receiver's stream has no outer framing: binary frames, ASCII lines,
// NMEA sentences and line noise follow each other, and a file may start or
// end in the middle of any of them.  The framer therefore looks at one byte
// at a time and keeps only what it has stored so far; it never looks back.
//
// Policy for unexpected bytes:
//  - While hunting, every byte that cannot start a frame is discarded and
//    counted, except the line feed of a CR LF pair (it ends the line before).
//  - A frame broken by an unexpected byte is abandoned: the bytes stored so
//    far and the byte that broke it are counted as discarded, and that byte
//    is not examined again, so 0xAA 0xAA 0x44 ... loses the frame.  Every
//    input byte thus ends up in a frame, in the discarded count, or is the
//    line feed of a CR LF pair.
//  - A binary frame is trusted by its lengths; only the caller's CRC check
//    notices damage.  A frame that would not fit the buffer, or a long header
//    too short to hold its own fields, is abandoned and its bytes counted.
//  - A text line ends at 0, CR or LF; any other non-printable byte abandons
//    it.
// The buffer is never written at or beyond its capacity: every store checks
// room first, and a text line always keeps one byte for its 0 terminator.

#include "QuillonParseByte.h"

namespace {

constexpr uint8_t kSync1 = 0xAA;
constexpr uint8_t kSync2 = 0x44;
constexpr uint8_t kSyncLong = 0x12;
constexpr uint8_t kSyncShort = 0x13;

bool isPrintable(uint8_t byte) {
    return byte >= 32 && byte <= 126;
}
bool endsLine(uint8_t byte) {
    return byte == 0 || byte == '\n' || byte == '\r';
}

// Drops the frame being collected; `extra` is 1 when the current byte goes
// with it unstored.
int abandon(QuillonParseState* p, int extra = 0) {
    p->discarded += p->count + extra;
    p->count = 0;
    p->state = QUILLON_PARSE_HUNTING;
    return p->state;
}

// Stores a byte of a binary frame; false when the buffer is full.
bool store(QuillonParseState* p, uint8_t byte, uint8_t* buffer, int capacity) {
    if (p->count >= capacity) return false;
    buffer[p->count++] = byte;
    return true;
}

int startFrame(QuillonParseState* p, uint8_t byte, uint8_t* buffer, int capacity, int state) {
    p->count = 0;
    p->headerLength = 0;
    p->bodyLength = 0;
    p->frameLength = 0;
    if (!store(p, byte, buffer, capacity)) {
        p->discarded += 1;
        return p->state = QUILLON_PARSE_HUNTING;
    }
    return p->state = state;
}

int hunt(QuillonParseState* p, uint8_t byte, uint8_t* buffer, int capacity) {
    switch (byte) {
    case '#':
    case '%':
        return startFrame(p, byte, buffer, capacity, QUILLON_PARSE_ASCII);
    case '$':
        return startFrame(p, byte, buffer, capacity, QUILLON_PARSE_DOLLAR);
    case kSync1:
        return startFrame(p, byte, buffer, capacity, QUILLON_PARSE_SYNC2);
    default:
        if (!(byte == '\n' && p->previous == '\r')) p->discarded += 1;
        return p->state = QUILLON_PARSE_HUNTING;
    }
}

// Stores one more character of a text line.  A line that fills the buffer is
// abandoned; one byte always stays free for the terminator.
int storeText(QuillonParseState* p, uint8_t byte, uint8_t* buffer, int capacity) {
    if (p->count >= capacity - 1) return abandon(p, 1);
    buffer[p->count++] = byte;
    return p->state;
}

int endText(QuillonParseState* p, uint8_t* buffer, int capacity, int doneState) {
    if (p->count >= capacity) return abandon(p, 1); // only a tiny buffer gets here
    buffer[p->count] = 0;
    p->frameLength = p->count;
    return p->state = doneState;
}

int step(QuillonParseState* p, uint8_t byte, uint8_t* buffer, int capacity) {
    switch (p->state) {
    case QUILLON_PARSE_HUNTING:
        return hunt(p, byte, buffer, capacity);

    case QUILLON_PARSE_SYNC2:
        if (byte == kSync2 && store(p, byte, buffer, capacity))
            return p->state = QUILLON_PARSE_SYNC3;
        return abandon(p, 1);

    case QUILLON_PARSE_SYNC3:
        if (byte == kSyncLong && store(p, byte, buffer, capacity))
            return p->state = QUILLON_PARSE_HEADER_LENGTH;
        if (byte == kSyncShort && store(p, byte, buffer, capacity)) {
            p->headerLength = kQuillonShortHeaderLength;
            return p->state = QUILLON_PARSE_HEADER;
        }
        return abandon(p, 1);

    case QUILLON_PARSE_HEADER_LENGTH:
        if (!store(p, byte, buffer, capacity)) return abandon(p, 1);
        p->headerLength = byte;
        // The header fields reach byte 27; a shorter header would hand the
        // converter a frame whose header lies partly outside it.
        if (p->headerLength < kQuillonLongHeaderLength) return abandon(p);
        return p->state = QUILLON_PARSE_HEADER;

    case QUILLON_PARSE_HEADER:
        if (!store(p, byte, buffer, capacity)) return abandon(p, 1);
        if (p->count < p->headerLength) return p->state;
        if (buffer[2] == kSyncLong) {
            p->bodyLength = buffer[8] | (buffer[9] << 8);
        } else {
            p->bodyLength = buffer[3];
        }
        p->frameLength = p->headerLength + p->bodyLength + 4;
        if (p->frameLength >= capacity) return abandon(p);
        return p->state = QUILLON_PARSE_BODY;

    case QUILLON_PARSE_BODY:
        if (p->frameLength >= capacity || !store(p, byte, buffer, capacity)) return abandon(p, 1);
        if (p->count >= p->frameLength) return p->state = QUILLON_PARSE_BINARY_DONE;
        return p->state;

    case QUILLON_PARSE_ASCII:
        if (isPrintable(byte)) return storeText(p, byte, buffer, capacity);
        if (endsLine(byte)) return endText(p, buffer, capacity, QUILLON_PARSE_ASCII_DONE);
        return abandon(p, 1);

    case QUILLON_PARSE_DOLLAR:
        if (endsLine(byte)) return endText(p, buffer, capacity, QUILLON_PARSE_DOLLAR_DONE);
        if (isPrintable(byte)) return storeText(p, byte, buffer, capacity);
        return abandon(p, 1);

    default: // a frame was just handed over, or the record is not ours
        p->state = QUILLON_PARSE_HUNTING;
        return hunt(p, byte, buffer, capacity);
    }
}

} // namespace

QuillonParseState QuillonParseInit(uint8_t previous) {
    QuillonParseState p{};
    p.state = QUILLON_PARSE_HUNTING;
    p.previous = previous;
    return p;
}

int QuillonParseByteGeneral(uint8_t byte, QuillonParseState* parser, uint8_t* buffer,
                            int capacity) {
    if (parser->count < 0 || parser->count > capacity) parser->state = QUILLON_PARSE_HUNTING;
    const int state = step(parser, byte, buffer, capacity);
    parser->previous = byte;
    return state;
}
