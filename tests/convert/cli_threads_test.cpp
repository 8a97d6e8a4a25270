// The threaded conversion against the one pass: the same output, messages
// and statistics, wherever the input is cut.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConvertRun.h"
#include "ConvertThreads.h"
#include "FailingSource.h"
#include "QuillonAsciiToBinary.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonSelfTestSamples.h"
#include "cBscTo.h"

namespace {

struct MemoryStream {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    std::string take() {
        std::fclose(file);
        std::string text(data, size);
        std::free(data);
        file = nullptr;
        return text;
    }
};

struct Outcome {
    std::string output, console, diagnostics;
    ConvertCounters counters;
};

// The streams of one run; with shared, output and console are one stream.
struct RunStreams {
    explicit RunStreams(const std::string& input)
        : copy(input.empty() ? std::string(1, 0) : input) {
        in = fmemopen(&copy[0], input.size(), "rb");
        if (input.empty()) { // fmemopen refuses a size of 0
            std::fclose(in);
            in = std::tmpfile();
        }
    }
    ConvertStreams streams(bool shared) {
        return ConvertStreams{in, out.file, shared ? out.file : console.file, err.file};
    }
    Outcome take(const ConvertCounters& counters) {
        std::fclose(in);
        return Outcome{out.take(), console.take(), err.take(), counters};
    }
    std::string copy;
    FILE* in;
    MemoryStream out, console, err;
};

Outcome onePass(const std::string& input, const ConvertSettings& s, bool shared = false) {
    RunStreams r(input);
    ConvertCounters c;
    ConvertRun_Loop(s, r.streams(shared), ConvertRange{}, &c);
    return r.take(c);
}

Outcome threaded(const std::string& input, const ConvertSettings& s, int threads,
                 bool shared = false) {
    RunStreams r(input);
    ConvertCounters c;
    ConvertThreads_Run(s, r.streams(shared), threads, &c);
    return r.take(c);
}

// The statistics lines say all there is to compare in the counts.
std::string statistics(const ConvertCounters& c) {
    MemoryStream m;
    ConvertRun_PrintStatistics(m.file, c);
    return m.take() + "framed " + std::to_string(c.bytesFramed) + " read " +
           std::to_string(c.bytesRead) + " error " + std::to_string(c.readError);
}

void expectSame(const Outcome& a, const Outcome& b, const std::string& what) {
    EXPECT_TRUE(a.output == b.output) << what; // not printed: long and binary
    EXPECT_EQ(a.console, b.console) << what;
    EXPECT_EQ(a.diagnostics, b.diagnostics) << what;
    EXPECT_EQ(statistics(a.counters), statistics(b.counters)) << what;
}

std::string binaryOf(const char* line) {
    static uint8_t binary[kQuillonBufferSize];
    uint32_t errors = 0;
    const int n = QuillonAsciiToBinary(line, binary, sizeof binary, &errors);
    return std::string(reinterpret_cast<const char*>(binary), static_cast<size_t>(n > 0 ? n : 0));
}

std::string broken(std::string frame) {
    frame[frame.size() / 2] = static_cast<char>(frame[frame.size() / 2] ^ 0x20);
    return frame;
}

// A PASSCOM frame whose data ends in the start of an NMEA sentence, every
// byte after the '$' (its CRC too) one a sentence may hold, and then the
// sentence's "*hh" and CR LF: the NMEA framer is still in the sentence when
// the frame is handed over, and the CR that completes it is no noise.
std::string sentenceAcrossAFrame() {
    for (uint16_t sequence = 0;; ++sequence) {
        const std::string data = "$GPXTE,A,A,0.67,L,N";
        std::string frame = binaryOf(kQuillonSelfTestBestposLine).substr(0, kQuillonLongHeaderSize);
        auto* h = reinterpret_cast<uint8_t*>(&frame[0]);
        UshortToBytes(233, h + kQhMessageId); // PASSCOM1
        UshortToBytes(sequence, h + kQhSequence);
        UshortToBytes(static_cast<uint16_t>(4 + data.size()), h + kQhMessageLength);
        uint8_t count[4];
        UlongToBytes(static_cast<uint32_t>(data.size()), count);
        frame += std::string(reinterpret_cast<const char*>(count), 4) + data;
        uint8_t crc[4];
        UlongToBytes(__C_QuillonCalcChecksumBin(frame.data(), frame.size()), crc);
        bool fits = true;
        for (const uint8_t b : crc)
            fits = fits && b >= 0x21 && b <= 0x7D && b != '$' && b != '*';
        if (!fits) continue;
        frame += std::string(reinterpret_cast<const char*>(crc), 4);
        uint8_t sum = 0;
        for (size_t i = frame.find('$', kQuillonLongHeaderSize) + 1; i < frame.size(); ++i)
            sum ^= static_cast<uint8_t>(frame[i]);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
        return frame + tail;
    }
}

// Every layout as a binary frame and as a line, long and short headers,
// with noise, CR LF and lone line ends, NMEA sentences, '$' lines, bad
// CRCs in both forms and frames cut short.  step > 1 takes every step-th
// layout only.
std::string noisyLog(int step) {
    std::string log = "\r\nnoise";
    int i = 0;
    for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr; ++s, ++i) {
        if (i % step != 0) continue;
        const std::string line = s->line;
        const std::string frame = binaryOf(s->line);
        log += frame + line + (i % 2 == 0 ? "\r\n" : "\n");
        if (i % 3 == 0) log += "$GPXTE,A,A,0.67,L,N*6F\r\n$not a sentence\r";
        if (i % 4 == 0) log += broken(frame) + broken(line) + "\r\n";
        if (i % 5 == 0) log += frame.substr(0, frame.size() / 2) + line.substr(0, 20) + "\x01";
        if (i % 7 == 0) log += std::string("\xaa\xaa\x44\x12\x00 \t", 7);
        if (i % 2 == 0) log += sentenceAcrossAFrame();
    }
    return log + "tail";
}

std::vector<ConvertSettings> modes() {
    std::vector<ConvertSettings> list;
    ConvertSettings a;
    list.push_back(a); // to ASCII
    ConvertSettings b;
    b.toAscii = false;
    b.toBinary = true;
    list.push_back(b);
    ConvertSettings shown = a;
    shown.noiseLevel = 1;
    shown.errorLines = true;
    list.push_back(shown);
    ConvertSettings raw = a;
    raw.noiseLevel = 2;
    raw.quiet = true;
    list.push_back(raw);
    return list;
}

std::string name(const ConvertSettings& s) {
    return std::string(s.toBinary ? "-b" : "-a") + " x" + std::to_string(s.noiseLevel) +
           (s.errorLines ? " -g" : "") + (s.quiet ? " -q" : "");
}

// The pieces a cut at `at` makes, merged as the threaded run merges them:
// the second with fresh framers when the first ends hunting, otherwise
// from the first one's end.  Returns whether the fresh start was taken.
bool mergedAt(const std::string& input, size_t at, const ConvertSettings& s, bool shared,
              Outcome* merged) {
    ConvertEngine* engine = ConvertEngine_New();
    static ConvertFramerState start;
    static ConvertChunk first, second;
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    ConvertRun_FreshFramers(0, &start);
    ConvertRun_Chunk(s, engine, start, bytes, at, &first);
    const bool fresh = ConvertRun_FramersHunting(first.end);
    if (fresh) {
        ConvertRun_FreshFramers(bytes[at - 1], &start);
        ConvertRun_Chunk(s, engine, start, bytes + at, input.size() - at, &second);
    } else {
        ConvertRun_Chunk(s, engine, first.end, bytes + at, input.size() - at, &second);
    }
    ConvertEngine_Delete(engine);
    RunStreams r("");
    const ConvertStreams io = r.streams(shared);
    ConvertCounters total;
    ConvertRun_WriteChunk(io, first, total);
    ConvertRun_AddCounters(&total, first.counters);
    ConvertRun_WriteChunk(io, second, total);
    ConvertRun_AddCounters(&total, second.counters);
    *merged = r.take(total);
    return fresh;
}

TEST(ConvertThreads, EveryCutPointOfASmallNoisyLogGivesTheOnePass) {
    const std::string log = noisyLog(25);
    ASSERT_GT(log.size(), 1000u);
    for (const ConvertSettings& s : modes()) {
        for (const bool shared : {false, true}) {
            const Outcome one = onePass(log, s, shared);
            size_t fresh = 0;
            for (size_t at = 1; at < log.size(); ++at) {
                Outcome merged;
                fresh += mergedAt(log, at, s, shared, &merged) ? 1 : 0;
                expectSame(merged, one, name(s) + " cut at " + std::to_string(at));
                if (HasFailure()) return;
            }
            // Both ways of going on were taken.
            EXPECT_GT(fresh, 0u);
            EXPECT_LT(fresh, log.size() - 1);
        }
    }
}

// The whole threaded run, with pieces from one frame long up, over a log of
// every layout and the shipped sample.
TEST(ConvertThreads, ThreadedRunsGiveTheOnePass) {
    std::string sample;
    {
        FILE* f =
            std::fopen((std::string(MARLUNE_SOURCE_DIR) + "/samples/mixed.log").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            sample.append(chunk, n);
        std::fclose(f);
    }
    const std::string inputs[] = {noisyLog(1), sample};
    for (const std::string& input : inputs) {
        for (const ConvertSettings& s : modes()) {
            const Outcome one = onePass(input, s, true);
            for (const size_t piece : {size_t{1}, size_t{97}, size_t{4096}, size_t{1} << 20}) {
                ConvertThreads_SetPieceSize(piece);
                for (const int threads : {1, 2, 3}) {
                    expectSame(threaded(input, s, threads, true), one,
                               name(s) + " piece " + std::to_string(piece) + " threads " +
                                   std::to_string(threads));
                }
            }
        }
    }
    ConvertThreads_SetPieceSize(size_t{256} << 10);
}

TEST(ConvertThreads, EmptyAndOneFrameInputs) {
    const std::string frame = binaryOf(kQuillonSelfTestBestposLine);
    const std::string inputs[] = {"", frame, std::string(kQuillonSelfTestBestposLine) + "\r\n",
                                  "x"};
    ConvertThreads_SetPieceSize(1);
    for (const std::string& input : inputs) {
        for (const ConvertSettings& s : modes())
            expectSame(threaded(input, s, 2), onePass(input, s), name(s) + " " + input);
    }
    ConvertThreads_SetPieceSize(size_t{256} << 10);
}

// A dense log: the cuts fall where frames begin, so no piece is converted
// twice, and a cut is found in a stream of noise and in a stream of lines.
TEST(ConvertThreads, CutsFallWhereFramesBegin) {
    std::string dense;
    while (dense.size() < (1 << 20)) {
        for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr; ++s)
            dense += binaryOf(s->line);
    }
    ConvertSettings a;
    const Outcome one = onePass(dense, a);
    expectSame(threaded(dense, a, 2), one, "dense");
    EXPECT_EQ(ConvertThreads_Reconverted(), 0u);

    const std::string line = std::string(kQuillonSelfTestBestposLine) + "\r\n";
    const auto* bytes = reinterpret_cast<const uint8_t*>(dense.data());
    const size_t cut = ConvertThreads_FindCut(bytes, dense.size(), 1000);
    ASSERT_GE(cut, 1000u);
    EXPECT_EQ(bytes[cut], 0xAA);
    EXPECT_EQ(onePass(dense.substr(0, cut), a).counters.discarded, 0); // ends between frames
    const std::string lines = line + line + line;
    EXPECT_EQ(
        ConvertThreads_FindCut(reinterpret_cast<const uint8_t*>(lines.data()), lines.size(), 5),
        line.size());
    const std::string noise(500, 'n');
    EXPECT_EQ(
        ConvertThreads_FindCut(reinterpret_cast<const uint8_t*>(noise.data()), noise.size(), 100),
        100u);
}

// A read error part-way through the input ends the threaded run as it ends
// the one pass: the error is reported, the counts stop before it, and what
// was written is a true prefix of the whole conversion (the program then
// discards it); the threaded run never gets to the end.
TEST(ConvertThreads, ReadErrorStopsTheRunAsInTheOnePass) {
    std::string input;
    while (input.size() < 200000)
        input += noisyLog(1);
    const ConvertSettings a;
    const std::string whole = onePass(input, a).output;
    ConvertThreads_SetPieceSize(4096);
    for (const size_t good : {size_t{0}, size_t{30000}, input.size() / 2, input.size() - 1}) {
        for (const int threads : {0, 2, 3}) { // 0: the one pass
            const std::string what =
                "good " + std::to_string(good) + " threads " + std::to_string(threads);
            quillon_test::FailingSource source{input, good};
            FILE* in = quillon_test::FailingSource_Open(&source);
            ASSERT_NE(in, nullptr);
            MemoryStream out, console, err;
            const ConvertStreams io{in, out.file, console.file, err.file};
            ConvertCounters counters;
            if (threads == 0) {
                ConvertRun_Loop(a, io, ConvertRange{}, &counters);
            } else {
                ConvertThreads_Run(a, io, threads, &counters);
            }
            std::fclose(in);
            console.take();
            err.take();
            const std::string written = out.take();
            EXPECT_EQ(counters.readError, EIO) << what;
            EXPECT_LE(counters.bytesRead, static_cast<int64_t>(good)) << what;
            if (threads > 0) {
                EXPECT_LT(written.size(), whole.size()) << what;
            }
            EXPECT_TRUE(whole.compare(0, written.size(), written) == 0) << what;
        }
    }
    ConvertThreads_SetPieceSize(size_t{256} << 10);
}

} // namespace
