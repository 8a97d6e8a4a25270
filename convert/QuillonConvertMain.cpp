#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "QuillonConvertMain.h"

#include <cstdio>

#include "ConvertCommandLine.h"
#include "ConvertRun.h"
#include "MessageListing.h"
#include "QuillonSelfTest.h"

namespace {

// Closes a file we opened; false when its buffered data could not be written.
bool closeOutput(FILE* out) {
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    if (out != stdout) return std::fclose(out) == 0 && ok;
    return ok;
}

} // namespace

int QuillonConvert_Main(int argc, const char* const* argv) {
    ConvertSettings settings;
    const int status = ConvertCommandLine_Parse(argc, argv, &settings, stdout, stderr);
    if (status != CONVERT_OK) return status;
    if (settings.listMessages) {
        ConvertListMessages(stdout);
        return CONVERT_OK;
    }
    if (settings.selfTest) {
        QuillonSelfTest_Run(stdout);
        return CONVERT_OK;
    }
    if (settings.sourceName == nullptr && !settings.readStdin) {
        std::fprintf(stderr, "Need input file name\n");
        ConvertCommandLine_PrintUsage(stderr);
        return CONVERT_NEED_INPUT;
    }

    FILE* input = stdin;
    ConvertRange range;
    range.limit = settings.limit;
    if (!settings.readStdin) {
        input = std::fopen(settings.sourceName, "rb");
        if (input == nullptr) {
            std::fprintf(stderr, "Could not open '%s'\n", settings.sourceName);
            return CONVERT_CANNOT_OPEN;
        }
        range = ConvertRun_PositionSource(input, settings);
    }
    FILE* output = stdout;
    if (settings.destinationName != nullptr) {
        output = std::fopen(settings.destinationName, "wb");
        if (output == nullptr) {
            std::fprintf(stderr, "Could not create '%s'\n", settings.destinationName);
            if (input != stdin) std::fclose(input);
            return CONVERT_CANNOT_CREATE;
        }
    }
    const ConvertStreams streams{input, output, stdout, stderr};
    if (settings.forever) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    } else if (ConvertRun_StagesOutput(settings, streams)) {
        // The loop hands over tens of kilobytes at a time: passed straight
        // to the system instead of being copied through a stream buffer.
        std::setvbuf(output, nullptr, _IONBF, 0);
    } else if (output != stdout) {
        // A file we created ourselves: write it in large pieces instead of the
        // C library's block-sized ones, which cost a system call per 4 KiB.
        static char outputBuffer[1 << 20];
        std::setvbuf(output, outputBuffer, _IOFBF, sizeof outputBuffer);
    }

    ConvertCounters counters;
    ConvertRun_Loop(settings, streams, range, &counters);

    if (settings.dateMode) ConvertRun_PrintDateReport(output, counters);
    ConvertRun_PrintStatistics(stderr, counters);
    if (input != stdin) std::fclose(input);
    if (!closeOutput(output)) {
        // A full disk must not pass for a complete conversion.
        std::fprintf(stderr, "Could not write '%s'\n",
                     settings.destinationName != nullptr ? settings.destinationName : "stdout");
        return CONVERT_CANNOT_CREATE;
    }
    return CONVERT_OK;
}
