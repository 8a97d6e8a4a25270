#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "QuillonConvertMain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ConvertCommandLine.h"
#include "ConvertOutput.h"
#include "ConvertProgress.h"
#include "ConvertRun.h"
#include "ConvertThreads.h"
#include "MessageListing.h"
#include "QuillonSelfTest.h"

namespace {

// Opens the source file: a directory opens but cannot be read.
FILE* openSource(const char* name) {
    FILE* input = std::fopen(name, "rb");
    if (input == nullptr) {
        std::fprintf(stderr, "Could not open '%s'\n", name);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fileno(input), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "Could not open '%s': it is a directory\n", name);
        std::fclose(input);
        return nullptr;
    }
    return input;
}

// Below this a file converts in a moment with one thread.
constexpr int64_t kThreadedSize = 16 << 20;

// Threads for the run: with -j N as asked, without -j every core for a large
// file converted to a file; 1 (the one pass) for everything that depends on
// the bytes before (date mode, -limit, -seek, -readto) or streams (standard
// input, forever).
int threadsFor(const ConvertSettings& s, const struct stat& source, bool sourceIsFile) {
    if (s.readStdin || s.forever || s.dateMode || s.limit != 0 || s.seekOffset != 0 ||
        s.readTo != 0)
        return 1;
    if (s.threads >= 0) return ConvertThreads_Count(s.threads);
    if (s.destinationName == nullptr || !sourceIsFile || source.st_size < kThreadedSize) return 1;
    return ConvertThreads_Count(0);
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
        input = openSource(settings.sourceName);
        if (input == nullptr) return CONVERT_CANNOT_OPEN;
        const int positioned = ConvertRun_PositionSource(input, settings, stderr, &range);
        if (positioned != CONVERT_OK) {
            std::fclose(input);
            return positioned;
        }
    }
    // Writing over the source would destroy it before it is read.
    struct stat source {};
    const bool sourceIsFile = fstat(fileno(input), &source) == 0 && S_ISREG(source.st_mode);
    const ConvertFileIdentity sourceFile{static_cast<uint64_t>(source.st_dev),
                                         static_cast<uint64_t>(source.st_ino)};
    ConvertOutput destination;
    const int opened =
        ConvertOutput_Open(settings.destinationName, sourceIsFile ? &sourceFile : nullptr,
                           !settings.forever, stderr, &destination);
    if (opened != CONVERT_OK) {
        if (input != stdin) std::fclose(input);
        return opened;
    }
    FILE* output = destination.file;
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

    // A progress line only where someone watches it.
    ConvertProgressLine progressLine;
    const bool showProgress = !settings.forever && isatty(STDERR_FILENO) == 1;
    if (showProgress) {
        int64_t total = range.limit;
        if (total == 0 && sourceIsFile && !range.nothing) {
            const off_t at = ftello(input);
            total = source.st_size - (at > 0 ? at : 0);
        }
        ConvertProgress_Start(&progressLine, stderr, total > 0 ? total : 0);
    }
    const ConvertProgress progress = showProgress ? ConvertProgress_Update : nullptr;

    ConvertCounters counters;
    const int threads = threadsFor(settings, source, sourceIsFile);
    if (threads > 1) {
        ConvertThreads_Run(settings, streams, threads, &counters, progress, &progressLine);
    } else {
        ConvertRun_Loop(settings, streams, range, &counters, progress, &progressLine);
    }
    if (showProgress) ConvertProgress_End(&progressLine);

    if (counters.readError != 0) {
        // What was converted so far is not the log's conversion: no
        // statistics, and the destination is not left behind.
        std::fprintf(stderr, "Could not read '%s': %s\n",
                     settings.readStdin ? "stdin" : settings.sourceName,
                     std::strerror(counters.readError));
        if (input != stdin) std::fclose(input);
        ConvertOutput_Discard(&destination);
        return CONVERT_CANNOT_READ;
    }
    if (settings.dateMode) ConvertRun_PrintDateReport(output, counters);
    ConvertRun_PrintStatistics(stderr, counters);
    if (input != stdin) std::fclose(input);
    if (!ConvertOutput_Finish(&destination)) {
        // A full disk must not pass for a complete conversion.
        std::fprintf(stderr, "Could not write '%s'\n",
                     settings.destinationName != nullptr ? settings.destinationName : "stdout");
        return CONVERT_CANNOT_CREATE;
    }
    return CONVERT_OK;
}
