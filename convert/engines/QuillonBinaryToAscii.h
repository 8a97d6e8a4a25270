// Binary log frame -> ASCII log line.
#pragma once

#include <cstdint>

#include "QuillonConversionResult.h"

// Header text of a long frame: leading text ("#" plus name plus "A"), ",", the
// header fields and ";", 0-terminated. Returns the characters written, or -1
// when the text does not fit in outputSize bytes (the output then holds the
// part that fit). An unknown time status prints "?%d?" and adds one to
// *errors. frame must hold 28 bytes.
int QuillonHeaderBinaryToAscii(const uint8_t* frame, const char* leading, char* output,
                               int outputSize, uint32_t* errors);

// Short form: leading text ("%" plus name plus "A"), ",week,seconds;".
// frame must hold 12 bytes.
int QuillonShortHeaderBinaryToAscii(const uint8_t* frame, const char* leading, char* output,
                                    int outputSize, uint32_t* errors);

// Converts the binary frame of frameLength bytes (header, body, CRC; the CRC
// is not checked here) into an ASCII line with a fresh CRC, "\r\n" and a 0
// byte. Returns the text length up to and including "\r\n", or a negative
// QuillonConversionResult. Never reads past frameLength: a frame shorter than
// its header, its announced body or its body layout (an array count running
// past the body included) gives QUILLON_FRAME_MALFORMED and one error.
// Unknown enumeration values print "?%d?" and add to *errors without stopping.
int QuillonBinaryToAscii(const uint8_t* frame, int frameLength, char* output, int outputSize,
                         uint32_t* errors);

struct MessageListEntry;
// The same with the body layouts taken from another message list.
int QuillonBinaryToAsciiUsing(const MessageListEntry* list, const uint8_t* frame, int frameLength,
                              char* output, int outputSize, uint32_t* errors);
