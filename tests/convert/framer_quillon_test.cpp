// Byte-stream framing of binary frames and ASCII lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "QuillonParseByte.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kCapacity = 16384;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// n must not exceed the size of a, since the range is not checked.
Bytes head(const Bytes& a, size_t n) {
    return Bytes(a.begin(), a.begin() + static_cast<long>(n));
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A long-header frame; the CRC bytes are filler (the framer never checks them).
Bytes longFrame(int bodyLength, uint8_t headerLength = 28) {
    // The total length is headerLength + bodyLength + 4. headerLength must be at least 10, because
    // the body length is written into bytes 8 and 9, low byte first.
    Bytes f(headerLength, 0);
    f[0] = 0xAA;
    f[1] = 0x44;
    f[2] = 0x12;
    f[3] = headerLength;
    f[4] = 42;
    f[8] = static_cast<uint8_t>(bodyLength & 0xFF);
    f[9] = static_cast<uint8_t>(bodyLength >> 8);
    // The filler runs from 0x50 to 0x5F and so contains no sync byte, line start or line end. When
    // a frame is dropped, its remaining bytes cannot start another one.
    for (int i = 0; i < bodyLength + 4; ++i)
        f.push_back(static_cast<uint8_t>(0x50 + i % 16));
    return f;
}

// The header is a fixed 12 bytes with the body length in its fourth byte, so a frame takes 12 +
// bodyLength + 4 bytes.
Bytes shortFrame(uint8_t bodyLength) {
    Bytes f = {0xAA, 0x44, 0x13, bodyLength, 0x45, 0x01, 0x34, 0x08, 0x10, 0x20, 0x30, 0x40};
    for (int i = 0; i < bodyLength + 4; ++i)
        f.push_back(static_cast<uint8_t>(i));
    return f;
}

// For text lines, frame leaves out the line end and the terminating zero.
struct Completed {
    int state;
    Bytes frame; // binary frame, or the line's characters
};

struct FramerRun {
    std::vector<Completed> frames;
    long long discarded = 0;
    int finalState = 0;
};

// Feeds the input through one parser and one buffer. previous is the byte assumed to come before
// the input, which matters only when the input begins with a line feed. Each frame is copied as
// soon as it completes, because the buffer is used again for the next one.
FramerRun feed(const Bytes& input, int capacity = kCapacity, uint8_t previous = 0) {
    FramerRun run;
    std::vector<uint8_t> buffer(static_cast<size_t>(capacity));
    QuillonParseState parser = QuillonParseInit(previous);
    for (uint8_t b : input) {
        const int state = QuillonParseByte(b, &parser, buffer.data(), capacity);
        if (state == QUILLON_PARSE_BINARY_DONE || state == QUILLON_PARSE_ASCII_DONE ||
            state == QUILLON_PARSE_DOLLAR_DONE) {
            run.frames.push_back(
                {state, Bytes(buffer.begin(), buffer.begin() + parser.frameLength)});
            if (state != QUILLON_PARSE_BINARY_DONE) {
                // The terminator sits just behind the counted characters, so a finished text line
                // needs frameLength + 1 bytes of buffer.
                EXPECT_EQ(buffer[static_cast<size_t>(parser.frameLength)], 0)
                    << "text not terminated";
            }
        }
        run.finalState = state;
    }
    run.discarded = parser.discarded;
    return run;
}

// states lists only completed frames. discarded counts the bytes that belonged to none of them,
// without the line feed of a CR LF pair.
struct FramingCase {
    const char* name;
    Bytes input;
    std::vector<int> states; // completed frames, in order
    long long discarded;
};

class QuillonFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(QuillonFraming, FindsFramesAndCountsDiscardedBytes) {
    const FramingCase& c = GetParam();
    const FramerRun run = feed(c.input);
    std::vector<int> states;
    for (const Completed& f : run.frames)
        states.push_back(f.state);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(run.discarded, c.discarded);
}

const int A = QUILLON_PARSE_ASCII_DONE;
const int B = QUILLON_PARSE_BINARY_DONE;
const int D = QUILLON_PARSE_DOLLAR_DONE;

// The byte that breaks a frame or line is discarded along with what was collected. In
// tab_abandons_line that is "#AB", the tab, "C" and the CR, 6 bytes, while the LF after a CR is
// free. In text_line_cut_by_binary the 0xAA ends "#ABC", which makes 5, and the other 32 bytes of
// the 33-byte frame follow as noise. The largest body kept makes a frame of 28 + 16351 + 4 = 16383
// bytes, one below the buffer size.
INSTANTIATE_TEST_SUITE_P(
    Streams, QuillonFraming,
    ::testing::Values(
        FramingCase{"crlf_line_ends_on_cr", bytesOf("#ABC,1*12345678\r\n"), {A}, 0},
        FramingCase{"lf_line", bytesOf("%RAWIMUSA,1;2*00000000\n"), {A}, 0},
        FramingCase{"nul_ends_line", bytesOf(std::string("#X*1", 4)) + Bytes{0}, {A}, 0},
        FramingCase{"noise_before_frame", bytesOf("xyz#A*0\r\n"), {A}, 3},
        FramingCase{"lone_lf_is_noise", bytesOf("\n\n#A*0\r\n"), {A}, 2},
        FramingCase{"tab_abandons_line", bytesOf("#AB\tC\r\n"), {}, 6},
        FramingCase{"dollar_line_counts_nothing", bytesOf("$GPGGA,1,2*4F\r\n"), {D}, 0},
        FramingCase{"long_binary_frame", longFrame(10), {B}, 0},
        FramingCase{"short_binary_frame", shortFrame(5), {B}, 0},
        FramingCase{"empty_body_frame", longFrame(0) + shortFrame(0), {B, B}, 0},
        // The second 0xAA breaks the sync and is not looked at again, so the
        // frame behind it is lost byte by byte.
        FramingCase{"double_sync_loses_frame", Bytes{0xAA} + longFrame(2), {}, 1 + 34},
        FramingCase{"bad_second_sync", Bytes{0xAA, 0x45} + shortFrame(1), {B}, 2},
        FramingCase{"bad_third_sync", Bytes{0xAA, 0x44, 0x14} + shortFrame(1), {B}, 3},
        // 28 + 16380 + 4 reaches the buffer size: dropped once the header is in.
        FramingCase{"oversized_body_dropped", head(longFrame(16380), 28), {}, 28},
        FramingCase{"largest_body_kept", longFrame(16384 - 28 - 4 - 1), {B}, 0},
        // A header too short for its own fields is not a frame.
        FramingCase{"long_header_below_28", longFrame(0, 12), {}, 4 + 12 + 4 - 4},
        FramingCase{"frames_back_to_back",
                    longFrame(3) + bytesOf("#L*0\r\n") + shortFrame(2),
                    {B, A, B},
                    0},
        FramingCase{"text_line_cut_by_binary",
                    bytesOf("#ABC") + longFrame(1) + bytesOf("#Z*1\n"),
                    {A},
                    5 + 32}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// The binary frame must arrive byte for byte, header and CRC included, while the text line comes
// without its CR LF. Only the four bytes of "junk" count as discarded.
TEST(QuillonFraming, DeliversFrameBytesInPlace) {
    const Bytes frame = longFrame(20);
    const FramerRun run = feed(bytesOf("junk") + frame + bytesOf("#BESTPOSA,X*1\r\n"));
    ASSERT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(run.frames[0].frame, frame);
    EXPECT_EQ(run.frames[1].frame, bytesOf("#BESTPOSA,X*1"));
    EXPECT_EQ(run.discarded, 4);
}

TEST(QuillonFraming, OversizedFrameDropsOnlyItself) {
    // The body of the dropped frame is noise to the framer; the frame after it
    // must still be found.
    const Bytes input = longFrame(16380);
    const FramerRun run = feed(input + shortFrame(4));
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].state, B);
    // All 28 + 16380 + 4 = 16412 bytes are counted: the header when the length turns out too
    // large, the rest one at a time while hunting.
    EXPECT_EQ(run.discarded, static_cast<long long>(input.size()));
}

TEST(QuillonFraming, TextLineUpToCapacityMinusOneFits) {
    constexpr int capacity = 16;
    // The '#' and 14 letters make 15 characters, and the terminator takes the sixteenth byte.
    const std::string fits = "#" + std::string(capacity - 2, 'a'); // 15 characters
    FramerRun run = feed(bytesOf(fits + "\n"), capacity);
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].frame.size(), static_cast<size_t>(capacity - 1));
    EXPECT_EQ(run.discarded, 0);

    run = feed(bytesOf(fits + "b\n"), capacity);
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(run.discarded, capacity + 1); // 15 stored, the one that did not fit, the LF
}

// Found by fuzzing: a one-byte buffer has no room for a line's terminator.
TEST(QuillonFraming, TinyBufferNeverTakesALine) {
    for (int capacity = 1; capacity <= 3; ++capacity) {
        // The eight extra bytes lie behind the capacity told to the parser and must keep their
        // fill value.
        std::vector<uint8_t> buffer(static_cast<size_t>(capacity) + 8, 0xEE);
        QuillonParseState parser = QuillonParseInit(0);
        for (char c : std::string("#\r$x\n%ab\n")) {
            const int state =
                QuillonParseByte(static_cast<uint8_t>(c), &parser, buffer.data(), capacity);
            if (state == A || state == D) {
                // The length must stay below the capacity to leave room for the terminator. "$x"
                // therefore needs 3 bytes, and "%ab" is too long for all three sizes.
                EXPECT_LT(parser.frameLength, capacity);
            }
        }
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xEE) << capacity;
    }
}

// A completed state stays in the parser until the next byte, which is then handled as if hunting.
// Callers need no reset between frames, but must use the buffer before feeding more.
TEST(QuillonFraming, CompletedStateStartsOverOnNextByte) {
    std::vector<uint8_t> buffer(64);
    QuillonParseState parser = QuillonParseInit(0);
    for (char c : std::string("#A*1\r"))
        QuillonParseByte(static_cast<uint8_t>(c), &parser, buffer.data(), 64);
    EXPECT_EQ(parser.state, A);
    EXPECT_EQ(QuillonParseByte('%', &parser, buffer.data(), 64), QUILLON_PARSE_ASCII);
    EXPECT_EQ(parser.count, 1);
    // An unknown state behaves like hunting.
    parser.state = 99;
    EXPECT_EQ(QuillonParseByte('x', &parser, buffer.data(), 64), QUILLON_PARSE_HUNTING);
    // The previous byte is recorded even when it is discarded, since the rule for a line feed
    // after a carriage return depends on it.
    EXPECT_EQ(parser.previous, 'x');
}

// A line feed right after a carriage return is the tail of a line that already ended, so it is not
// counted. With any other byte before it, here 255, it is noise.
TEST(QuillonFraming, PreviousByteDecidesAboutLeadingLineFeed) {
    EXPECT_EQ(feed(bytesOf("\n"), kCapacity, '\r').discarded, 0);
    EXPECT_EQ(feed(bytesOf("\n"), kCapacity, 255).discarded, 1);
}

// Random streams with frames mixed in: the buffer is never written outside
// its capacity, and every byte is accounted for as part of a frame, a line
// terminator, the in-progress frame, a discarded byte, or a CR LF's LF.
TEST(QuillonFraming, AccountsForEveryByteAndStaysInBounds) {
    std::mt19937 rng(1234);
    // Evenly random bytes would seldom form a sync sequence or a line, so about a fifth of the
    // input is drawn from these sync bytes, line starts, line ends and plausible lengths.
    const uint8_t interesting[] = {0xAA, 0x44, 0x12, 0x13, '#', '%', '$',
                                   '\r', '\n', 0,    '\t', 28,  40,  200};
    for (int round = 0; round < 40; ++round) {
        const int capacity = round % 2 ? 64 : 300;
        Bytes input;
        for (int i = 0; i < 4000; ++i) {
            const unsigned r = rng();
            if (r % 5 == 0) {
                input.push_back(interesting[(r >> 8) % sizeof interesting]);
            } else if (r % 97 == 0) {
                // Bodies of 0 to 39 bytes give frames of 16 to 55 bytes, which fit even the
                // smaller buffer of 64.
                input = input + shortFrame(static_cast<uint8_t>((r >> 8) % 40));
            } else {
                input.push_back(static_cast<uint8_t>(r >> 16));
            }
        }
        // The 32 bytes past the capacity are a guard area that is compared after the round.
        std::vector<uint8_t> buffer(static_cast<size_t>(capacity) + 32, 0xEE);
        QuillonParseState parser = QuillonParseInit(0);
        long long accounted = 0;
        int before = QUILLON_PARSE_HUNTING;
        uint8_t previous = 0;
        for (uint8_t b : input) {
            // before is the state ahead of this byte. The comparison relies on the order of the
            // state values: hunting lowest, then the states inside a frame, then the completed
            // ones from QUILLON_PARSE_BINARY_DONE up, which act like hunting on the next byte.
            const bool hunting =
                before == QUILLON_PARSE_HUNTING || before >= QUILLON_PARSE_BINARY_DONE;
            // This line feed enters neither a frame nor the discard count, so the test has to
            // count it itself.
            if (hunting && b == '\n' && previous == '\r') ++accounted;
            const int state = QuillonParseByte(b, &parser, buffer.data(), capacity);
            if (state == B) accounted += parser.frameLength;
            // frameLength leaves out the byte that ended the line, hence the extra one: "#A*1" and
            // its CR are 4 + 1 bytes.
            if (state == A || state == D) accounted += parser.frameLength + 1;
            if (state == A || state == D) {
                ASSERT_LT(parser.frameLength, capacity);
            }
            if (state == B) {
                // A binary frame has no terminator and may fill the buffer completely, unlike a
                // text line.
                ASSERT_LE(parser.frameLength, capacity);
            }
            before = state;
            previous = b;
        }
        const bool inFrame = before > QUILLON_PARSE_HUNTING && before < QUILLON_PARSE_BINARY_DONE;
        // Bytes of a frame still open when the input ends are neither delivered nor discarded, and
        // count holds how many there are.
        if (inFrame) accounted += parser.count;
        EXPECT_EQ(accounted + parser.discarded, static_cast<long long>(input.size()))
            << "round " << round;
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xEE);
    }
}

} // namespace
