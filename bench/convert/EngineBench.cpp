// In-process cost of the converter's own work per message, apart from the
// byte framing and I/O of the program: both engines over the self-test lines
// and their frames, the checksums, and the number formatting against the
// snprintf it replaces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonNumberFormat.h"
#include "QuillonSelfTestSamples.h"

namespace {

// Times the two conversion engines, two checksum routines and two ways to print a double. The
// conversion benchmarks and the line checksum share one sample set, built on first use and only
// read after that. Its frames come from the ASCII engine itself, so the binary benchmark decodes
// what that engine wrote. One timing iteration covers the whole set, and the byte totals stored
// with it turn the iteration count into throughput.
struct Samples {
    std::vector<std::string> lines;
    std::vector<std::vector<uint8_t>> frames;
    size_t lineBytes = 0;
    size_t frameBytes = 0;
};

// The walk ends at the entry whose line is null. A line that yields no frame (n <= 0) is left out
// of both vectors, so lines[i] matches frames[i] and the totals count only converted samples. Each
// frame is copied out of the static buffer before the next conversion overwrites it.
const Samples& LoadSamples() {
    static Samples s = [] {
        Samples samples;
        static uint8_t frame[kQuillonBufferSize];
        for (const QuillonSelfTestSample* p = kQuillonSelfTestSamples; p->line; ++p) {
            uint32_t errors = 0;
            const int n = QuillonAsciiToBinary(p->line, frame, sizeof frame, &errors);
            if (n <= 0) continue;
            samples.lines.emplace_back(p->line);
            samples.frames.emplace_back(frame, frame + n);
            samples.lineBytes += samples.lines.back().size();
            samples.frameBytes += static_cast<size_t>(n);
        }
        return samples;
    }();
    return s;
}

void BM_AsciiToBinary(benchmark::State& state) {
    const Samples& s = LoadSamples();
    static uint8_t out[kQuillonBufferSize];
    for (auto _ : state) {
        for (const std::string& line : s.lines) {
            uint32_t errors = 0;
            benchmark::DoNotOptimize(QuillonAsciiToBinary(line.c_str(), out, sizeof out, &errors));
        }
    }
    // An iteration converts every line once, so 10 iterations over a 500-byte set would report
    // 5000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.lineBytes));
}
BENCHMARK(BM_AsciiToBinary);

void BM_BinaryToAscii(benchmark::State& state) {
    const Samples& s = LoadSamples();
    static char out[kQuillonBufferSize];
    for (auto _ : state) {
        for (const auto& frame : s.frames) {
            uint32_t errors = 0;
            benchmark::DoNotOptimize(QuillonBinaryToAscii(
                frame.data(), static_cast<int>(frame.size()), out, sizeof out, &errors));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.frameBytes));
}
BENCHMARK(BM_BinaryToAscii);

void BM_ChecksumAOk(benchmark::State& state) {
    const Samples& s = LoadSamples();
    for (auto _ : state)
        for (const std::string& line : s.lines)
            benchmark::DoNotOptimize(__C_QuillonChecksumAOk(line.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.lineBytes));
}
BENCHMARK(BM_ChecksumAOk);

void BM_ChecksumBin(benchmark::State& state) {
    std::vector<uint8_t> data(4096, 0x5a);
    for (auto _ : state)
        benchmark::DoNotOptimize(__C_QuillonCalcChecksumBin(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ChecksumBin);

// Both formatting benchmarks multiply by a literal 7, the number of values here, so a change to
// this list needs the same change there. With 11 decimals the longest result is -1250.00000000000,
// 17 characters, which fits their 64-byte buffers.
const double kValues[] = {51.11636418888, -114.03832502118, 1064.952, -16.2712,
                          0.0085,         3.5e-05,          -1.25e3};

void BM_FormatDoubleFast(benchmark::State& state) {
    char out[64];
    for (auto _ : state)
        for (double v : kValues)
            benchmark::DoNotOptimize(QuillonFormatDouble(out, sizeof out, "%0.11f", v));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 7));
}
BENCHMARK(BM_FormatDoubleFast);

void BM_FormatDoubleSnprintf(benchmark::State& state) {
    char out[64];
    const char* format = "%0.11f";
    for (auto _ : state)
        for (double v : kValues)
            benchmark::DoNotOptimize(std::snprintf(out, sizeof out, format, v));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 7));
}
BENCHMARK(BM_FormatDoubleSnprintf);

} // namespace

BENCHMARK_MAIN();
