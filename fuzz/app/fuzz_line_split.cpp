// Line splitting of the receive loop under arbitrary chunk boundaries.
//
// Input: one byte n, then n chunk-length bytes, then the byte stream.  The
// stream is fed in chunks of those lengths (cycled, 1..1024 bytes each).
// Every line handed on must be one "@"..."\n" line inside its buffer, the
// carry must stay terminated, and when the stream holds no NUL and no line
// too long to carry, the lines must be exactly those of the whole stream
// split in one piece: chunk boundaries may not change what is dispatched.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "StatusLineSplitter.h"

namespace {

StatusLineSplitter splitter;
std::vector<std::string> lines;

void Collect(const char* line, void*) {
    size_t length = strnlen(line, kLineBufferSize);
    if (length == kLineBufferSize || length < 2 || line[0] != '@' || line[length - 1] != '\n' ||
        std::memchr(line, '\n', length - 1) != nullptr) {
        std::abort();
    }
    lines.emplace_back(line, length);
}

// The stream's lines as one piece: from each "@" outside a line through the
// next "\n"; returns false when a line is too long for the carry.
bool WholeStreamLines(const std::string& stream, std::vector<std::string>* out) {
    size_t at = 0;
    while ((at = stream.find('@', at)) != std::string::npos) {
        size_t end = stream.find('\n', at);
        size_t length = (end == std::string::npos ? stream.size() : end + 1) - at;
        if (length >= kCarryBufferSize) return false;
        if (end == std::string::npos) break;
        out->push_back(stream.substr(at, length));
        at = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The incomplete-line reports would drown the fuzzer's own output.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t cutCount = data[0] % 32;
    if (size < 1 + cutCount) return 0;
    std::vector<size_t> cuts;
    for (size_t i = 0; i < cutCount; ++i)
        cuts.push_back(size_t{data[1 + i]} * 4 + 1);
    if (cuts.empty()) cuts.push_back(kReceiveChunkSize);
    std::string stream(reinterpret_cast<const char*>(data + 1 + cutCount), size - 1 - cutCount);

    StatusLineSplitter_Reset(&splitter);
    lines.clear();
    size_t at = 0;
    for (size_t turn = 0; at < stream.size(); ++turn) {
        size_t length = std::min(cuts[turn % cuts.size()], stream.size() - at);
        StatusLineSplitter_Feed(&splitter, stream.data() + at, length, Collect, nullptr);
        if (strnlen(splitter.carryBuffer, kCarryBufferSize) == kCarryBufferSize) std::abort();
        at += length;
    }

    std::vector<std::string> expected;
    if (stream.find('\0') == std::string::npos && WholeStreamLines(stream, &expected) &&
        lines != expected) {
        std::abort();
    }
    return 0;
}
