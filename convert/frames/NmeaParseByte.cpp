// Finds NMEA sentences in a raw byte stream, independently of the log-frame
// framer: every input byte goes to both.
//
// A sentence is "$", characters 0x21..0x7D, "*", two upper-case hexadecimal
// digits and one line-end character; its XOR checksum must match.  Anything
// else inside a sentence (a space, a control byte, lower-case digits) drops
// it silently: NMEA bytes are not part of the log-frame statistics.  A "$"
// inside a sentence starts a new one.  After a
// sentence, further CR/LF bytes are swallowed; the first other byte is looked
// at again as a possible start, so "$" right after a sentence begins the next.
// The body stops growing four bytes before the end of the buffer, so the
// digits, the line end and the terminator always fit.

#include "NmeaParseByte.h"

#include "NMEAChecksum.h"

namespace {

// '*', two digits, the line end and the 0 terminator follow the body.
constexpr int kBodyLimit = kNmeaBufferSize - 4;

bool isUpperHexDigit(uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F');
}

int hunt(uint8_t byte, NmeaParseState* p) {
    p->length = 0;
    if (byte != '$') return p->state = NMEA_PARSE_HUNTING;
    p->buffer[p->length++] = '$';
    return p->state = NMEA_PARSE_BODY;
}

} // namespace

void NmeaParseInit(NmeaParseState* parser) {
    parser->state = NMEA_PARSE_HUNTING;
    parser->length = 0;
    parser->buffer[0] = 0;
}

int NmeaParseByte(uint8_t byte, NmeaParseState* p) {
    if (p->length < 0 || p->length > kBodyLimit + 3) p->state = NMEA_PARSE_HUNTING;
    switch (p->state) {
    case NMEA_PARSE_HUNTING:
        return hunt(byte, p);

    case NMEA_PARSE_BODY:
        // '$' never occurs inside a sentence; it starts a new one.  Otherwise a
        // stray '$' right before a sentence (the last CRC byte of a binary
        // frame, say) would swallow it.
        if (byte == '$') return hunt(byte, p);
        if (byte < 0x21 || byte > 0x7D || p->length >= kBodyLimit)
            return p->state = NMEA_PARSE_HUNTING;
        p->buffer[p->length++] = static_cast<char>(byte);
        if (byte == '*') p->state = NMEA_PARSE_DIGIT1;
        return p->state;

    case NMEA_PARSE_DIGIT1:
    case NMEA_PARSE_DIGIT2:
        if (!isUpperHexDigit(byte)) return p->state = NMEA_PARSE_HUNTING;
        p->buffer[p->length++] = static_cast<char>(byte);
        return ++p->state;

    case NMEA_PARSE_END:
        p->buffer[p->length++] = static_cast<char>(byte);
        p->buffer[p->length] = 0;
        return p->state = __C_NMEAChecksumOk(p->buffer) ? NMEA_PARSE_DONE : NMEA_PARSE_HUNTING;

    case NMEA_PARSE_DONE:
    case NMEA_PARSE_TRAILER:
        if (byte == '\r' || byte == '\n') {
            p->length = 0;
            return p->state = NMEA_PARSE_TRAILER;
        }
        return hunt(byte, p);

    default:
        return hunt(byte, p);
    }
}
