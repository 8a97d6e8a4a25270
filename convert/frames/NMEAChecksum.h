// Checksum of NMEA sentences: XOR of the characters between '$' and '*'.
#pragma once

#include <cstdint>

// XOR of the characters after the first '$' up to the '*' (or up to a CR,
// LF or the end of the text when there is no '*').  Stores where it stopped.
uint8_t NMEAChecksumCalc(const char* sentence, const char** stop);

// 1 when the two hexadecimal digits after the '*' (either case) equal the
// XOR of the sentence, else 0.  A text without '$' or '*' fails.
int __C_NMEAChecksumOk(const char* sentence);
