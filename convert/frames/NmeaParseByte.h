// Byte-at-a-time framer for NMEA sentences ("$...*HH" and a line end).
#pragma once

#include <cstdint>

constexpr int kNmeaBufferSize = 1024;

enum NmeaParseStateCode : int {
    NMEA_PARSE_HUNTING = 0, // waiting for '$'
    NMEA_PARSE_BODY = 1,    // collecting the sentence up to '*'
    NMEA_PARSE_DIGIT1 = 2,  // first checksum digit
    NMEA_PARSE_DIGIT2 = 3,  // second checksum digit
    NMEA_PARSE_END = 4,     // the character that ends the sentence
    NMEA_PARSE_DONE = 5,    // a checked sentence is in the buffer
    NMEA_PARSE_TRAILER = 6, // swallowing the rest of the line end
};

struct NmeaParseState {
    int state;
    int length;
    char buffer[kNmeaBufferSize];
};

void NmeaParseInit(NmeaParseState* parser);

// Feeds one byte; returns the new state.  NMEA_PARSE_DONE means the buffer
// holds "$", the body, "*", two upper-case hexadecimal digits, the character
// that ended the sentence and a 0 byte, and its checksum is right.
int NmeaParseByte(uint8_t byte, NmeaParseState* parser);
