// ASCII log line -> binary log frame.
#pragma once

#include <cstdint>
#include <cstdio>

#include "QuillonConversionResult.h"

// Long header ("#NAMEA,port,sequence,idle,time status,week,seconds,receiver
// status,reserved,version;") into 28 bytes at header (message length left 0).
// Returns the characters consumed up to and including the ";". Never stops
// early: each missing separator or unknown name adds one to *errors.
int QuillonHeaderAsciiToBinary(const char* text, uint8_t* header, uint32_t* errors);

// Short header ("%NAMEA,week,seconds;") into 12 bytes at header.
int QuillonShortHeaderAsciiToBinary(const char* text, uint8_t* header, uint32_t* errors);

// Converts one ASCII line (0-terminated, from its "#" or "%") into a binary
// frame in output[0..outputSize). Returns the frame length (header, body and
// CRC) or a negative QuillonConversionResult. Adds to *errors, which the caller
// sets to 0 before each message; nothing is written at or past outputSize.
// The converter passes kQuillonBufferSize (16384) as outputSize.
int QuillonAsciiToBinary(const char* text, uint8_t* output, int outputSize, uint32_t* errors);

struct MessageListEntry;
// The same with the body layouts taken from another message list.
int QuillonAsciiToBinaryUsing(const MessageListEntry* list, const char* text, uint8_t* output,
                              int outputSize, uint32_t* errors);

// Where the field error line ("error converting field: ...") goes; standard
// error unless changed, nowhere when null.
void QuillonSetDiagnosticStream(FILE* stream);
