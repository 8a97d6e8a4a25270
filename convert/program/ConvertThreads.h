// A conversion spread over several threads.  The input is cut into pieces
// at points where a frame seems to begin; each thread converts a piece on
// its own into memory, with fresh framers, and the pieces are written in
// their order.  Before a piece is written, the framers at the end of the
// piece before it are checked: when they were in the middle of a frame the
// guess was wrong, and the piece is converted again, by the writing thread,
// from exactly that state.  Output, messages and statistics are therefore
// those of the one pass, whatever the cuts.
#pragma once

#include "ConvertRun.h"

// Threads to use for -j N (0: one per processor core), at least 1.
int ConvertThreads_Count(int64_t requested);

// Like ConvertRun_Loop over the whole input (no limit, no date mode, not
// forever), with `threads` threads converting, the calling one among them.
void ConvertThreads_Run(const ConvertSettings& settings, const ConvertStreams& streams, int threads,
                        ConvertCounters* counters, ConvertProgress progress = nullptr,
                        void* progressContext = nullptr);

// Where the input held in bytes[0..length) is cut: a position from `from`
// on where a binary frame with a good CRC, or a log line after a line end,
// begins, or `from` when none is found.  Exposed for the tests.
size_t ConvertThreads_FindCut(const uint8_t* bytes, size_t length, size_t from);

// Pieces of the last run that had to be converted again (a wrong guess).
size_t ConvertThreads_Reconverted();

// The size of the pieces (the tests cut small inputs into many pieces).
void ConvertThreads_SetPieceSize(size_t bytes);
