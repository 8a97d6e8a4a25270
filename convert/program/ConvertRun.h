// One conversion run: the byte loop over the input, the per-frame handling
// and the closing reports.  The loop can also convert one piece of an input
// on its own, into memory, for the threaded run (ConvertThreads.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ConvertSettings.h"
#include "NmeaParseByte.h"
#include "QuillonFrame.h"
#include "QuillonParseByte.h"

struct ConvertStreams {
    FILE* input;
    FILE* output;      // converted data, NMEA sentences and the date report
    FILE* console;     // standard output: ERROR lines, noise, read errors
    FILE* diagnostics; // standard error: messages and statistics
};

struct ConvertCounters {
    int64_t bytesRead = 0;              // for the limit
    unsigned long long bytesFramed = 0; // bytes given to the framers
    unsigned long frames = 0;           // complete frames
    unsigned long messages = 0;         // frames with a good checksum
    long long errors = 0;               // conversion errors and checksum failures
    unsigned long checksumErrors = 0;
    unsigned long unknownBytes = 0;    // bytes of frames that failed their checksum
    unsigned long unknownMessages = 0; // frames that failed to convert
    long long discarded = 0;           // the framer's count
    unsigned firstWeek = 0;
    uint32_t firstMilliseconds = 0;
    unsigned lastWeek = 0;
    uint32_t lastMilliseconds = 0;
    int readError = 0; // errno of a failed read; the loop stopped there
};

// Where to start reading a source file and how much of it to process.
struct ConvertRange {
    int64_t limit = 0;    // bytes to process; 0 means up to the end
    bool nothing = false; // -readto at or before the start: no byte at all
};

// Positions a source file for -seek, and turns -readto into a limit.  A
// failed size query prints "ftell" through perror; the run goes on when
// neither a negative OFFSET nor a negative LAST needs the size.  A position
// the source cannot be put at, a size that cannot be found when one is
// needed, or a -readto position before the start of the file prints one
// line naming the source on err and returns CONVERT_CANNOT_SEEK; otherwise
// CONVERT_OK.
int ConvertRun_PositionSource(FILE* source, const ConvertSettings& settings, FILE* err,
                              ConvertRange* range);

// Whether the loop collects converted output and writes it in pieces of
// several frames (a source file converted to a destination file): such an
// output stream needs no buffer of its own.
bool ConvertRun_StagesOutput(const ConvertSettings& settings, const ConvertStreams& streams);

// Called between input blocks with the bytes processed so far (the
// progress line); may be null.
using ConvertProgress = void (*)(void* context, int64_t bytesRead);

// Feeds every input byte to both framers and handles each complete frame.
// Returns at the end of the input or the limit, or at a read error (set in
// readError: the counts then cover only what came before it); in forever
// mode it never returns.
void ConvertRun_Loop(const ConvertSettings& settings, const ConvertStreams& streams,
                     const ConvertRange& range, ConvertCounters* counters,
                     ConvertProgress progress = nullptr, void* progressContext = nullptr);

// The date-mode report (on the output) and the closing statistics (on the
// diagnostics stream).
void ConvertRun_PrintDateReport(FILE* out, const ConvertCounters& counters);
void ConvertRun_PrintStatistics(FILE* err, const ConvertCounters& counters);

// --- One piece of an input converted on its own -----------------------------

// Where both framers stand between two pieces of an input.
struct ConvertFramerState {
    QuillonParseState parser;
    NmeaParseState nmea;
    uint8_t frame[kQuillonBufferSize]; // the log-frame framer's buffer
};

// Framers at the start of a stream, or at a point where the one pass would
// have them hunting; previous is the byte before that point.
void ConvertRun_FreshFramers(uint8_t previous, ConvertFramerState* state);

// True when framers in this state treat every following byte exactly as
// fresh ones given the same previous byte: nothing is being collected.
bool ConvertRun_FramersHunting(const ConvertFramerState& state);

// A message of a piece, to be written when the piece's output reaches
// outputAt.
struct ConvertNote {
    size_t outputAt;
    bool diagnostics; // standard error; otherwise the console
    size_t textBegin; // in ConvertChunk::text
    size_t textEnd;
    bool countsLine; // followed by the counts line, with these counts of the piece
    unsigned long long bytesFramed;
    unsigned long frames;
    unsigned long messages;
};

// Bytes of a buffer that is written before it is read: growing it leaves
// the new bytes as they come instead of zeroing them first (megabytes at
// the start of a threaded run, on the thread that has to read the input).
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) {}
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ConvertBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// The conversion of one piece: its output, its messages in order, its own
// counts and where the framers stand at its end.
struct ConvertChunk {
    ConvertBytes output;
    size_t outputLength = 0;
    std::string text;
    std::vector<ConvertNote> notes;
    ConvertCounters counters;
    ConvertFramerState end;
};

// The framers' and the conversions' working memory.
struct ConvertEngine;
ConvertEngine* ConvertEngine_New();
void ConvertEngine_Delete(ConvertEngine* engine);

// Converts bytes[0..length) with the framers starting at start, as the one
// pass would convert them from that state, into chunk.  Not for date mode
// (the first time would depend on the pieces before).
void ConvertRun_Chunk(const ConvertSettings& settings, ConvertEngine* engine,
                      const ConvertFramerState& start, const uint8_t* bytes, size_t length,
                      ConvertChunk* chunk);

// Writes a piece's output and messages to the streams in their order; base
// holds the counts of everything before the piece (for the counts lines).
void ConvertRun_WriteChunk(const ConvertStreams& streams, const ConvertChunk& chunk,
                           const ConvertCounters& base);

// Adds the counts of a piece to the counts of the pieces before it.
void ConvertRun_AddCounters(ConvertCounters* total, const ConvertCounters& piece);
