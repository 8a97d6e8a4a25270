#pragma once

// Cuts the byte stream of the service link into status lines.
//
// A line runs from an "@" up to and including the next "\n"; an "@" inside
// a line does not start a new one, and bytes outside lines are dropped.  A
// line whose end has not arrived yet is carried in `carryBuffer` and
// completed by later chunks.  A carried line that would not fit the carry
// (1023 characters) is dropped whole: the rest of it, up to its "\n", is
// skipped too, so no tail of it is ever taken for a line of its own.

#include <cstddef>

#include "RepeatedMessage.h"

constexpr size_t kCarryBufferSize = 1024;
constexpr size_t kReceiveChunkSize = 1024;
constexpr size_t kCombinedTextSize = kCarryBufferSize + kReceiveChunkSize;
constexpr size_t kLineBufferSize = kCombinedTextSize;

// Receives each complete line, NUL-terminated, starting with "@" and
// ending with "\n".
using StatusLineHandler = void (*)(const char* line, void* context);

struct StatusLineSplitter {
    char carryBuffer[kCarryBufferSize];
    char combinedText[kCombinedTextSize];
    char lineBuffer[kLineBufferSize];
    bool skippingDroppedLine;
    // Its reports, collapsed when they come in floods: a line that spans two
    // reads is an ordinary event.
    RepeatedMessage incompleteRepeats;
    RepeatedMessage droppedRepeats;
    RepeatedMessage nulRepeats;
};

void StatusLineSplitter_Reset(StatusLineSplitter* splitter);

// Takes one received chunk of at most kReceiveChunkSize bytes, NUL bytes
// included (outside a line they are noise like any other byte).  Complete
// lines go to `handler` in order; an incomplete last line is reported and
// carried.  A line that holds a NUL byte is dropped whole, also when its
// start was carried.
void StatusLineSplitter_Feed(StatusLineSplitter* splitter, const char* chunk, size_t length,
                             StatusLineHandler handler, void* context);
