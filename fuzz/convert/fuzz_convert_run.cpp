// Arbitrary bytes through the converter's whole byte loop in each mode:
// framers, checksum checks and both conversion engines on whatever frames
// turn up.  Output goes to /dev/null; only crashes and sanitizer reports
// matter here.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ConvertRun.h"
#include "QuillonAsciiToBinary.h"

namespace {

FILE* sink() {
    static FILE* f = std::fopen("/dev/null", "w");
    return f;
}

void runMode(const uint8_t* data, size_t size, bool toAscii, bool toBinary, bool dateMode) {
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (in == nullptr) return;
    ConvertSettings settings;
    settings.toAscii = toAscii;
    settings.toBinary = toBinary;
    settings.dateMode = dateMode;
    settings.noiseLevel = 1;
    settings.errorLines = true;
    ConvertCounters counters;
    const ConvertStreams streams{in, sink(), sink(), sink()};
    ConvertRun_Loop(settings, streams, ConvertRange{}, &counters);
    if (dateMode) ConvertRun_PrintDateReport(sink(), counters);
    ConvertRun_PrintStatistics(sink(), counters);
    std::fclose(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;             // fmemopen refuses an empty buffer
    QuillonSetDiagnosticStream(nullptr); // field error lines would flood the log
    runMode(data, size, true, false, false);
    runMode(data, size, false, true, false);
    runMode(data, size, false, false, true);
    return 0;
}
