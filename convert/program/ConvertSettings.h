// What one run of the converter was asked to do.
#pragma once

#include <cstdint>

// Exit statuses of the program (the shell sees them modulo 256).
enum ConvertExitStatus : int {
    CONVERT_OK = 0,
    CONVERT_UNKNOWN_SWITCH = -100,
    CONVERT_SEEK_MISSING = -101,
    CONVERT_LIMIT_MISSING = -102,
    CONVERT_READTO_MISSING = -103,
    CONVERT_THREADS_MISSING = -104, // -j without a count, or not a count
    CONVERT_EXCESS_ARGUMENT = -200,
    CONVERT_NEED_INPUT = -300,
    CONVERT_CANNOT_OPEN = -400,   // also a directory given as the source
    CONVERT_CANNOT_READ = -401,   // a read error before the end of the input
    CONVERT_CANNOT_SEEK = -402,   // -seek or -readto cannot be applied to the source
    CONVERT_CANNOT_CREATE = -500, // also an output that cannot be written in full
    CONVERT_OUTPUT_IS_INPUT = -501,
};

struct ConvertSettings {
    bool toAscii = true;
    bool toBinary = false;
    bool dateMode = false;
    bool readStdin = false;
    bool forever = false;
    bool errorLines = false; // -g: "ERROR" on standard output after a failed binary frame
    bool listMessages = false;
    bool selfTest = false;
    bool quiet = false; // -q: no message per bad frame, only the statistics
    int noiseLevel = 0;
    int echoLevel = 0;
    int64_t seekOffset = 0;
    int64_t limit = 0;
    int64_t readTo = 0;
    int64_t threads = -1; // -j N (0: every core); -1: not given
    const char* sourceName = nullptr;
    const char* destinationName = nullptr;
};
