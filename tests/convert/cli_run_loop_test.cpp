// The converter's byte loop in-process: limits and input block boundaries
// may cut a frame anywhere, and the result must be what the bytes say.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "ConvertRun.h"
#include "FailingSource.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonFrame.h"
#include "QuillonSelfTestSamples.h"

namespace {

struct LoopResult {
    std::string output;
    std::string console;
    unsigned long messages;
    long long discarded;
    unsigned long long framed;
};

// An in-memory output stream and its text.
struct MemoryStream {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    std::string take() {
        std::fclose(file);
        std::string text(data, size);
        std::free(data);
        return text;
    }
};

LoopResult convert(const std::string& input, ConvertSettings settings, int64_t limit = 0) {
    std::string copy = input;
    FILE* in = fmemopen(&copy[0], copy.size(), "rb");
    MemoryStream out, console, err;
    ConvertCounters counters;
    ConvertRange range;
    range.limit = limit;
    ConvertRun_Loop(settings, ConvertStreams{in, out.file, console.file, err.file}, range,
                    &counters);
    std::fclose(in);
    err.take();
    return {out.take(), console.take(), counters.messages, counters.discarded,
            counters.bytesFramed};
}

std::string bestposFrame() {
    return std::string(reinterpret_cast<const char*>(kQuillonSelfTestBestposFrame),
                       kQuillonSelfTestBestposFrameLength);
}

// Every kind of piece: binary frame with a '$' in it, line, sentence, noise.
std::string mixedPiece() {
    std::string frame = bestposFrame();
    return "ab\r\n" + frame + std::string(kQuillonSelfTestBestposLine) + "\r\n" +
           "$GPXTE,A,A,0.67,L,N*6F\r\n" + std::string(kQuillonSelfTestSamples[0].line) + "\n" +
           "\x01\x02" + frame;
}

ConvertSettings mode(char m) {
    ConvertSettings s;
    s.toAscii = m == 'a';
    s.toBinary = m == 'b';
    s.dateMode = m == 'd';
    s.noiseLevel = 2;
    return s;
}

// Standard input is read byte by byte, a file in blocks: the file's result,
// after checking that standard input's is the same.
LoopResult expectStdinAgreesWithFile(const std::string& input, char m) {
    ConvertSettings fromStdin = mode(m);
    fromStdin.readStdin = true;
    const LoopResult file = convert(input, mode(m));
    const LoopResult stream = convert(input, fromStdin);
    EXPECT_TRUE(file.output == stream.output) << m;
    EXPECT_EQ(file.console, stream.console) << m;
    EXPECT_EQ(file.messages, stream.messages) << m;
    EXPECT_EQ(file.discarded, stream.discarded) << m;
    return file;
}

TEST(ConvertRunLoop, StandardInputAndFileReadingAgree) {
    std::string input;
    while (input.size() < 150000)
        input += mixedPiece();
    for (char m : {'a', 'b'}) {
        expectStdinAgreesWithFile(input, m);
        ConvertSettings fromStdin = mode(m);
        fromStdin.readStdin = true;
        EXPECT_EQ(convert(input, fromStdin, 1000).framed, 1000u);
    }
}

// A file's '#' lines are taken many bytes at a time; any byte that a line
// may not hold (control bytes, those above 0x7E) or that starts a sentence
// ('$') must stop the run where the byte-by-byte framers of standard input
// see it, wherever it falls in the sixteen- or eight-byte steps.
TEST(ConvertRunLoop, EveryByteValueInsideALineStopsTheRunAlike) {
    const std::string line = kQuillonSelfTestBestposLine;
    ASSERT_GT(line.size(), 41u);
    std::string input;
    for (int b = 0; b < 256; ++b)
        for (size_t at : {1, 7, 8, 9, 15, 16, 17, 23, 31, 32, 40})
            input += line.substr(0, at) + static_cast<char>(b) + line.substr(at) + "\r\n" + line +
                     "\r\n";
    for (char m : {'a', 'b'})
        EXPECT_GT(expectStdinAgreesWithFile(input, m).messages, 0u) << m; // the clean lines
}

TEST(ConvertRunLoop, LimitActsLikeAShorterFile) {
    const std::string piece = mixedPiece();
    for (char m : {'a', 'b'}) {
        // Every cut converting to ASCII; a sample of them converting to binary.
        for (size_t limit = 1; limit <= piece.size(); limit += (m == 'a' ? 1 : 7)) {
            const LoopResult cut = convert(piece, mode(m), static_cast<int64_t>(limit));
            const LoopResult shorter = convert(piece.substr(0, limit), mode(m));
            ASSERT_EQ(cut.output, shorter.output) << m << " limit " << limit;
            ASSERT_EQ(cut.console, shorter.console) << m << " limit " << limit;
            ASSERT_EQ(cut.messages, shorter.messages) << m << " limit " << limit;
            ASSERT_EQ(cut.discarded, shorter.discarded) << m << " limit " << limit;
            ASSERT_EQ(cut.framed, limit);
        }
    }
}

// Pieces repeated past the input block size: frames cross block boundaries
// at many different offsets.
TEST(ConvertRunLoop, BlockBoundariesDoNotMatter) {
    const std::string piece = mixedPiece();
    std::string input;
    while (input.size() < 300000)
        input += piece;
    const size_t copies = input.size() / piece.size();
    for (char m : {'a', 'b'}) {
        const LoopResult one = convert(piece, mode(m));
        const LoopResult all = convert(input, mode(m));
        std::string expected;
        for (size_t i = 0; i < copies; ++i)
            expected += one.output;
        EXPECT_TRUE(all.output == expected) << m; // not printed: far too long
        EXPECT_EQ(all.messages, one.messages * copies) << m;
        EXPECT_EQ(all.discarded, one.discarded * static_cast<long long>(copies)) << m;
    }
    EXPECT_EQ(convert(piece, mode('a')).messages, 4u); // two frames, two lines
}

TEST(ConvertRunLoop, NothingToReadLeavesCountersAtZero) {
    ConvertRange nothing;
    nothing.nothing = true;
    FILE* in = std::tmpfile();
    std::fputs("#abc\r\n", in);
    std::rewind(in);
    ConvertCounters counters;
    ConvertRun_Loop(mode('a'), ConvertStreams{in, nullptr, nullptr, nullptr}, nothing, &counters);
    EXPECT_EQ(counters.bytesFramed, 0u);
    EXPECT_EQ(counters.frames, 0u);
    std::fclose(in);
}

// A read error in the middle of the input is not its end: the loop stops
// there and says so, whether the input is read in blocks or byte by byte,
// and writes nothing after it.
TEST(ConvertRunLoop, ReadErrorStopsTheLoopAndIsReported) {
    std::string input;
    while (input.size() < 200000)
        input += mixedPiece();
    for (const bool fromStdin : {false, true}) {
        for (const size_t good : {size_t{0}, size_t{70000}, size_t{150001}}) {
            quillon_test::FailingSource source{input, good};
            FILE* in = quillon_test::FailingSource_Open(&source);
            ASSERT_NE(in, nullptr);
            ConvertSettings s = mode('a');
            s.readStdin = fromStdin;
            MemoryStream out, console, err;
            ConvertCounters counters;
            ConvertRun_Loop(s, ConvertStreams{in, out.file, console.file, err.file}, ConvertRange{},
                            &counters);
            std::fclose(in);
            err.take();
            console.take();
            const std::string written = out.take();
            EXPECT_EQ(counters.readError, EIO) << fromStdin << " " << good;
            EXPECT_LE(counters.bytesRead, static_cast<int64_t>(good)) << fromStdin << " " << good;
            // Whatever was written is a true prefix of the whole conversion.
            EXPECT_TRUE(convert(input, mode('a')).output.compare(0, written.size(), written) == 0);
        }
    }
    // The end of an input that reads cleanly is no error.
    ConvertCounters clean;
    std::string copy = mixedPiece();
    FILE* in = fmemopen(&copy[0], copy.size(), "rb");
    MemoryStream out, console, err;
    ConvertRun_Loop(mode('b'), ConvertStreams{in, out.file, console.file, err.file}, ConvertRange{},
                    &clean);
    std::fclose(in);
    EXPECT_EQ(clean.readError, 0);
    EXPECT_EQ(out.take().size(), convert(copy, mode('b')).output.size());
    console.take();
    err.take();
}

// Converted text, ERROR lines and noise keep their order when output and
// console are one stream, and output collected in large writes for a file
// still holds every frame in order, also past the size of one write.
TEST(ConvertRunLoop, OutputAndConsoleKeepTheirOrder) {
    std::string bad = bestposFrame();
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 0x01);
    const std::string piece = bestposFrame() + bad + bestposFrame();
    ConvertSettings s = mode('a');
    s.noiseLevel = 1;
    s.errorLines = true;
    const auto run = [&s](const std::string& input, bool shared) {
        std::string copy = input;
        FILE* in = fmemopen(&copy[0], copy.size(), "rb");
        MemoryStream out, console, err;
        ConvertCounters counters;
        ConvertRun_Loop(s, ConvertStreams{in, out.file, shared ? out.file : console.file, err.file},
                        ConvertRange{}, &counters);
        std::fclose(in);
        err.take();
        return std::make_pair(out.take(), console.take());
    };
    const auto one = run(piece, true).first;
    const auto oneOutput = run(piece, false).first;
    const auto oneConsole = run(piece, false).second;
    ASSERT_NE(one.find("ERROR\n<0xaa,?>"), std::string::npos) << one;
    EXPECT_EQ(one.find("ERROR"), oneOutput.size() / 2) << "between the two converted frames";

    std::string input, shared, output, console;
    for (int i = 0; i < 400; ++i) { // about 160 KiB of text
        input += piece;
        shared += one;
        output += oneOutput;
        console += oneConsole;
    }
    EXPECT_TRUE(run(input, true).first == shared);
    const auto separate = run(input, false);
    EXPECT_TRUE(separate.first == output);
    EXPECT_TRUE(separate.second == console);
}

} // namespace
