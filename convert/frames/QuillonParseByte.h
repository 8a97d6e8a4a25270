// Byte-at-a-time framer for binary log frames and ASCII log lines.
#pragma once

#include <cstdint>

// Framer states.  Anything from 1 to 7 means a frame is being collected.
enum QuillonParseStateCode : int {
    QUILLON_PARSE_HUNTING = 0,       // waiting for '#', '%', '$' or 0xAA
    QUILLON_PARSE_SYNC2 = 1,         // 0xAA seen, want 0x44
    QUILLON_PARSE_SYNC3 = 2,         // 0xAA 0x44 seen, want 0x12 or 0x13
    QUILLON_PARSE_HEADER_LENGTH = 3, // long header: next byte is its length
    QUILLON_PARSE_HEADER = 4,        // collecting the rest of the header
    QUILLON_PARSE_BODY = 5,          // collecting body and CRC
    QUILLON_PARSE_ASCII = 6,         // inside a '#' or '%' line
    QUILLON_PARSE_DOLLAR = 7,        // inside a '$' line (left to the NMEA framer)
    QUILLON_PARSE_BINARY_DONE = 256, // binary frame of frameLength bytes in the buffer
    QUILLON_PARSE_ASCII_DONE = 257,  // 0-terminated ASCII line of frameLength characters
    QUILLON_PARSE_DOLLAR_DONE = 512, // '$' line read; nothing to convert
};

// Size of a long binary header as written; shorter ones cannot hold the
// fields the converter reads, so the framer drops them.
constexpr int kQuillonLongHeaderLength = 28;
constexpr int kQuillonShortHeaderLength = 12;

struct QuillonParseState {
    int state;           // QuillonParseStateCode
    int count;           // bytes stored in the frame buffer
    int headerLength;    // binary: header length of the frame being collected
    int bodyLength;      // binary: body length from the header
    int frameLength;     // binary: header + body + 4; text: characters stored
    long long discarded; // bytes thrown away so far; never reset by the framer
    uint8_t previous;    // the byte seen last
};

// A record ready for a new stream (state 0, nothing discarded).
QuillonParseState QuillonParseInit(uint8_t previous);

// Every state, every byte.
int QuillonParseByteGeneral(uint8_t byte, QuillonParseState* parser, uint8_t* buffer, int capacity);

// Feeds one byte; returns the new state.  The frame is collected in
// `buffer` (capacity bytes) and handed over in place when the state is one
// of the *_DONE codes; the next call starts over.
//
// Most bytes are the body of a binary frame or the text of a line; those
// two cases are taken here, inline in the caller's byte loop, with the same
// bounds checks as the general walk.
inline int QuillonParseByte(uint8_t byte, QuillonParseState* p, uint8_t* buffer, int capacity) {
    if (p->state == QUILLON_PARSE_BODY) {
        if (p->count >= 0 && p->count < p->frameLength && p->frameLength < capacity) {
            buffer[p->count++] = byte;
            p->previous = byte;
            if (p->count >= p->frameLength) p->state = QUILLON_PARSE_BINARY_DONE;
            return p->state;
        }
    } else if (p->state == QUILLON_PARSE_ASCII) {
        if (byte >= 32 && byte <= 126 && p->count >= 0 && p->count < capacity - 1) {
            buffer[p->count++] = byte;
            p->previous = byte;
            return p->state;
        }
    }
    return QuillonParseByteGeneral(byte, p, buffer, capacity);
}
