// The converter reads a file in blocks and advances its framers over whole
// runs of bytes, while standard input goes one byte at a time through the
// per-byte framers.  Both must give the same output, console text, messages
// and counts for any input: the byte-at-a-time path is the reference for
// the bulk one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ConvertRun.h"
#include "QuillonAsciiToBinary.h"

namespace {

struct Captured {
    char* output = nullptr;
    size_t outputSize = 0;
    char* console = nullptr;
    size_t consoleSize = 0;
    char* diagnostics = nullptr;
    size_t diagnosticsSize = 0;
    ConvertCounters counters;
};

void run(const uint8_t* data, size_t size, ConvertSettings settings, int64_t limit, Captured* c) {
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    FILE* out = open_memstream(&c->output, &c->outputSize);
    FILE* console = open_memstream(&c->console, &c->consoleSize);
    FILE* diagnostics = open_memstream(&c->diagnostics, &c->diagnosticsSize);
    if (in == nullptr || out == nullptr || console == nullptr || diagnostics == nullptr)
        std::abort();
    ConvertRange range;
    range.limit = limit;
    ConvertRun_Loop(settings, ConvertStreams{in, out, console, diagnostics}, range, &c->counters);
    std::fclose(in);
    std::fclose(out);
    std::fclose(console);
    std::fclose(diagnostics);
}

bool same(const char* a, size_t aSize, const char* b, size_t bSize) {
    return aSize == bSize && (aSize == 0 || std::memcmp(a, b, aSize) == 0);
}

void release(Captured* c) {
    std::free(c->output);
    std::free(c->console);
    std::free(c->diagnostics);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    QuillonSetDiagnosticStream(nullptr);
    // The first byte picks the mode, the noise display and a limit.
    const uint8_t pick = data[0];
    ++data;
    --size;
    ConvertSettings settings;
    settings.toAscii = pick % 3 == 0;
    settings.toBinary = pick % 3 == 1;
    settings.dateMode = pick % 3 == 2;
    settings.noiseLevel = (pick >> 2) % 3;
    settings.errorLines = (pick & 0x20) != 0;
    const int64_t limit = (pick & 0x40) != 0 ? static_cast<int64_t>(size / 2) : 0;

    Captured blocks, bytes;
    run(data, size, settings, limit, &blocks);
    settings.readStdin = true;
    run(data, size, settings, limit, &bytes);
    const ConvertCounters& a = blocks.counters;
    const ConvertCounters& b = bytes.counters;
    const bool agree = same(blocks.output, blocks.outputSize, bytes.output, bytes.outputSize) &&
                       same(blocks.console, blocks.consoleSize, bytes.console, bytes.consoleSize) &&
                       same(blocks.diagnostics, blocks.diagnosticsSize, bytes.diagnostics,
                            bytes.diagnosticsSize) &&
                       a.bytesFramed == b.bytesFramed && a.frames == b.frames &&
                       a.messages == b.messages && a.errors == b.errors &&
                       a.discarded == b.discarded && a.unknownBytes == b.unknownBytes;
    release(&blocks);
    release(&bytes);
    if (!agree) std::abort();
    return 0;
}
