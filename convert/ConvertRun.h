// One conversion run: the byte loop over the input, the per-frame handling
// and the closing reports.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ConvertSettings.h"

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

// Feeds every input byte to both framers and handles each complete frame.
// Returns at the end of the input or the limit, or at a read error (set in
// readError: the counts then cover only what came before it); in forever
// mode it never returns.
void ConvertRun_Loop(const ConvertSettings& settings, const ConvertStreams& streams,
                     const ConvertRange& range, ConvertCounters* counters);

// The date-mode report (on the output) and the closing statistics (on the
// diagnostics stream).
void ConvertRun_PrintDateReport(FILE* out, const ConvertCounters& counters);
void ConvertRun_PrintStatistics(FILE* err, const ConvertCounters& counters);
