// make-sample-log: writes made-up receiver logs for the converter.
//
//   make-sample-log [--size BYTES[k|M]] [--seed N] OUTPUT
//       A mixed log: binary frames, ASCII lines, NMEA sentences, noise, and
//       now and then a frame with a broken checksum.  Message times rise
//       steadily, so date mode has a span to report.  Default size 40k.
//   make-sample-log --dense [--size BYTES[k|M]] [--seed N] OUTPUT
//       A dense log: good binary frames only, every message layout in turn
//       (several contents each), as a busy receiver writes them.
//   make-sample-log --selftest-table OUTPUT.cpp
//       The converter's self-test samples: one line per message layout with
//       the binary length it converts to, and the BESTPOS framing sample.
//   make-sample-log --corpus DIR
//       Small seed files for the framer fuzz target.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "SampleMessages.h"

namespace {

constexpr int32_t kBestposId = 42;

int usage() {
    std::fprintf(stderr, "usage: make-sample-log [--dense] [--size BYTES[k|M]] [--seed N] OUTPUT\n"
                         "       make-sample-log --selftest-table OUTPUT.cpp\n"
                         "       make-sample-log --corpus DIR\n");
    return 2;
}

bool parseSize(const char* text, long long* size) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || v <= 0 || errno != 0) return false;
    if (*end == 'k' || *end == 'K') {
        v *= 1024;
        ++end;
    } else if (*end == 'M' || *end == 'm') {
        v *= 1024 * 1024;
        ++end;
    }
    if (*end != 0) return false;
    *size = v;
    return true;
}

bool writeFile(const std::string& path, const void* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> noise(SampleRandom* rng) {
    std::vector<uint8_t> bytes;
    const int n = 1 + static_cast<int>(rng->below(24));
    for (int i = 0; i < n; ++i) {
        uint8_t b = static_cast<uint8_t>(rng->next());
        // Keep frame starts out of the noise so that it never swallows the
        // frame after it; broken frames are made on purpose below.
        if (b == 0xAA || b == '#' || b == '%' || b == '$') b = '~';
        bytes.push_back(b);
    }
    if (rng->below(3) == 0) {
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

int writeLog(const char* path, long long size, uint64_t seed) {
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "make-sample-log: cannot create %s\n", path);
        return 1;
    }
    SampleRandom rng(seed);
    const std::vector<int32_t> ids = SampleMessage_Ids();
    long long written = 0;
    uint32_t milliseconds = 345600000; // Thursday of the week below
    const uint16_t week = 2345;
    // Frames are built once per message and reused with new times, which keeps
    // big logs quick to make.
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(ids.size());
    for (int32_t id : ids)
        frames.push_back(SampleMessage_Build(id, 1 + static_cast<int>(rng.below(3)), &rng));
    while (written < size) {
        const uint32_t pick = rng.below(100);
        std::string text;
        std::vector<uint8_t> bytes;
        if (pick < 75) {
            std::vector<uint8_t> frame = frames[rng.below(static_cast<uint32_t>(frames.size()))];
            if (frame.empty()) continue;
            milliseconds += 50;
            SampleMessage_SetTime(&frame, week, milliseconds);
            const bool broken = rng.below(40) == 0;
            if (pick < 38) {
                if (broken) frame[frame.size() / 2] ^= 0x01;
                bytes = frame;
            } else {
                text = SampleMessage_ToAscii(frame);
                if (broken)
                    text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0'; // a CRC digit
            }
        } else if (pick < 90) {
            text = SampleNmea_Build(&rng);
        } else {
            bytes = noise(&rng);
        }
        if (!text.empty()) bytes.assign(text.begin(), text.end());
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            std::fprintf(stderr, "make-sample-log: write error on %s\n", path);
            std::fclose(out);
            return 1;
        }
        written += static_cast<long long>(bytes.size());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// Binary frames only, no noise: the layouts in turn, each with a few
// different contents and group counts.
int writeDenseLog(const char* path, long long size, uint64_t seed) {
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "make-sample-log: cannot create %s\n", path);
        return 1;
    }
    SampleRandom rng(seed);
    constexpr int kVariants = 4;
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t id : SampleMessage_Ids())
        for (int v = 0; v < kVariants; ++v) {
            std::vector<uint8_t> frame = SampleMessage_Build(id, 1 + v, &rng);
            if (!frame.empty()) frames.push_back(std::move(frame));
        }
    if (frames.empty()) {
        std::fclose(out);
        return 1;
    }
    uint32_t milliseconds = 345600000;
    const uint16_t week = 2345;
    long long written = 0;
    for (size_t i = 0; written < size; i = (i + 1) % frames.size()) {
        std::vector<uint8_t>& frame = frames[i];
        milliseconds += 10;
        SampleMessage_SetTime(&frame, week, milliseconds);
        if (std::fwrite(frame.data(), 1, frame.size(), out) != frame.size()) {
            std::fprintf(stderr, "make-sample-log: write error on %s\n", path);
            std::fclose(out);
            return 1;
        }
        written += static_cast<long long>(frame.size());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

std::string cString(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

int writeSelfTestTable(const char* path) {
    std::string code =
        "// Generated by tools/make-sample-log (--selftest-table); regenerate instead of\n"
        "// editing.  Each line carries a correct CRC; the number is the length of\n"
        "// the binary frame it converts to.\n\n"
        "#include \"QuillonSelfTestSamples.h\"\n\n"
        "const QuillonSelfTestSample kQuillonSelfTestSamples[] = {\n";
    for (int32_t id : SampleMessage_Ids()) {
        SampleRandom rng(static_cast<uint64_t>(id));
        const std::vector<uint8_t> frame = SampleMessage_Build(id, 2, &rng);
        if (frame.empty()) {
            std::fprintf(stderr, "make-sample-log: no round-trip sample for message %d\n", id);
            return 1;
        }
        std::string line = SampleMessage_ToAscii(frame);
        line.resize(line.size() - 2); // without "\r\n"
        code += "    {" + cString(line) + ",\n     " + std::to_string(frame.size()) + "},\n";
    }
    code += "    {nullptr, 0},\n};\n\n";

    SampleRandom rng(7);
    const std::vector<uint8_t> bestpos = SampleMessage_Build(kBestposId, 0, &rng);
    std::string line = SampleMessage_ToAscii(bestpos);
    line.resize(line.size() - 2);
    code += "const char kQuillonSelfTestBestposLine[] =\n    " + cString(line) + ";\n\n";
    code += "const uint8_t kQuillonSelfTestBestposFrame[] = {";
    for (size_t i = 0; i < bestpos.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", bestpos[i]);
        code += (i % 12 == 0 ? "\n    " : " ") + std::string(hex);
    }
    code += "\n};\n";
    if (bestpos.size() != 104) {
        std::fprintf(stderr, "make-sample-log: BESTPOS frame is %zu bytes, not 104\n",
                     bestpos.size());
        return 1;
    }
    return writeFile(path, code.data(), code.size()) ? 0 : 1;
}

// Seeds for the framer fuzz target: a frame of each header form, a line, a
// sentence, noise, and a short mixed log.
int writeCorpus(const std::string& dir) {
    SampleRandom rng(99);
    std::vector<uint8_t> bestpos = SampleMessage_Build(kBestposId, 0, &rng);
    std::vector<uint8_t> rawimus = SampleMessage_Build(325, 0, &rng);
    const std::string line = SampleMessage_ToAscii(SampleMessage_Build(971, 0, &rng));
    const std::string nmea = SampleNmea_Build(&rng);
    const std::vector<uint8_t> junk = noise(&rng);
    bool ok = writeFile(dir + "/binary_long", bestpos.data(), bestpos.size()) &&
              writeFile(dir + "/binary_short", rawimus.data(), rawimus.size()) &&
              writeFile(dir + "/ascii_line", line.data(), line.size()) &&
              writeFile(dir + "/nmea", nmea.data(), nmea.size()) &&
              writeFile(dir + "/noise", junk.data(), junk.size());
    std::vector<uint8_t> mixed = junk;
    mixed.insert(mixed.end(), bestpos.begin(), bestpos.end());
    mixed.insert(mixed.end(), line.begin(), line.end());
    mixed.insert(mixed.end(), nmea.begin(), nmea.end());
    mixed.insert(mixed.end(), rawimus.begin(), rawimus.end());
    ok = ok && writeFile(dir + "/mixed", mixed.data(), mixed.size());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    long long size = 40 * 1024;
    uint64_t seed = 1;
    const char* output = nullptr;
    bool dense = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--selftest-table" && i + 1 < argc) return writeSelfTestTable(argv[i + 1]);
        if (arg == "--corpus" && i + 1 < argc) return writeCorpus(argv[i + 1]);
        if (arg == "--dense") {
            dense = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], &size)) return usage();
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg[0] != '-' && output == nullptr) {
            output = argv[i];
        } else {
            return usage();
        }
    }
    if (output == nullptr) return usage();
    return dense ? writeDenseLog(output, size, seed) : writeLog(output, size, seed);
}
