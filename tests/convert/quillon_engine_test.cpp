// Behaviours of the two conversion engines beyond the plain round trip:
// arrays, strings, escapes, unknown types, small outputs and malformed frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonMessages.h"
#include "QuillonTestFrames.h"

using namespace quillon_test;

namespace {

// The "%s" is replaced by Line through std::string::replace, not by printf. The "A" after it
// belongs to the template, so callers pass "RANGE" and get "#RANGEA".
const std::string kLong = "#%sA,COM1,7,37.5,FINESTEERING,2100,262861.500,02000020,b1e4,16248;";

// Builds a complete text line: the message name goes into the shared header, the body follows, and
// WithCrc closes it with "*" and eight digits. No line end is added, which is why the round-trip
// checks compare against line + "\r\n".
std::string Line(const std::string& name, const std::string& body) {
    std::string header = kLong;
    header.replace(header.find("%s"), 2, name);
    return WithCrc(header + body);
}

// What one text-to-binary run gave. The bytes stay empty unless result is positive, so tests
// should assert on result before looking into them.
struct Converted {
    int result;
    uint32_t errors;
    std::vector<uint8_t> bytes;
};

// Runs the converter on a buffer that is 64 bytes longer than the size it is told about. The extra
// bytes hold 0xEE, and any of them that changes proves a write past outputSize, so every test
// using this helper checks for overruns too.
Converted ToBinary(const std::string& line, int outputSize = kQuillonBufferSize) {
    std::vector<uint8_t> out(static_cast<size_t>(outputSize) + 64, 0xEE);
    Converted c{0, 0, {}};
    c.result = QuillonAsciiToBinary(line.c_str(), out.data(), outputSize, &c.errors);
    for (size_t i = static_cast<size_t>(outputSize); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "wrote past the output at " << i;
    if (c.result > 0) c.bytes.assign(out.begin(), out.begin() + c.result);
    return c;
}

// The binary-to-text counterpart of Converted. The text is taken up to its 0 byte whether or not
// the conversion succeeded, so a failed run still shows what was left in the output.
struct Text {
    int result;
    uint32_t errors;
    std::string text;
};

// A negative frameLength means the full size of the vector; passing a smaller one announces a cut
// frame while the rest of the bytes remain in memory. As in ToBinary, 64 guard characters follow
// the output.
Text ToAscii(const std::vector<uint8_t>& frame, int outputSize = kQuillonBufferSize,
             int frameLength = -1) {
    std::vector<char> out(static_cast<size_t>(outputSize) + 64, '#');
    Text t{0, 0, {}};
    t.result = QuillonBinaryToAscii(frame.data(),
                                    frameLength < 0 ? static_cast<int>(frame.size()) : frameLength,
                                    out.data(), outputSize, &t.errors);
    for (size_t i = static_cast<size_t>(outputSize); i < out.size(); ++i)
        EXPECT_EQ(out[i], '#') << "wrote past the output at " << i;
    // With size 0 there is no byte that could hold the terminator, so nothing may be written and
    // the text stays empty.
    if (outputSize > 0) {
        EXPECT_NE(memchr(out.data(), '\0', static_cast<size_t>(outputSize)), nullptr)
            << "not terminated";
        t.text = out.data();
    }
    return t;
}

// Byte 3 of a long frame holds the header length and the last four bytes are the CRC. A 36-byte
// frame with a 28-byte header therefore has a 4-byte body. This holds for long frames only and
// needs a frame of at least header plus CRC size.
std::vector<uint8_t> BodyOf(const std::vector<uint8_t>& frame) {
    return std::vector<uint8_t>(frame.begin() + frame[3], frame.end() - 4);
}

} // namespace

TEST(AsciiToBinary, ArrayWithCountZero) {
    const std::string line = Line("RANGE", "0");
    const Converted c = ToBinary(line);
    // 28 header bytes, 4 for the count itself and 4 for the CRC: a count of zero adds no elements.
    ASSERT_EQ(c.result, 28 + 4 + 4);
    EXPECT_EQ(c.errors, 0u);
    EXPECT_EQ(BodyOf(c.bytes), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(ToAscii(c.bytes).text, line + "\r\n");
}

TEST(AsciiToBinary, SingleFieldMessageReadsUpToTheStar) {
    const std::string line = Line("ECUTOFF", "5.250");
    const Converted c = ToBinary(line);
    ASSERT_EQ(c.result, 28 + 4 + 4);
    std::vector<uint8_t> expected;
    // 5.25 is exactly representable as a float, so the bytes can be compared without a tolerance.
    PutFloat(expected, 5.25f);
    EXPECT_EQ(BodyOf(c.bytes), expected);
    EXPECT_EQ(ToAscii(c.bytes).text, line + "\r\n");
}

TEST(AsciiToBinary, VariableStringOfSixteenCharactersTakesTwentyBytes) {
    const std::string line = Line("VALIDMODELS", "1,\"0123456789ABCDEF\",4,5,6");
    const Converted c = ToBinary(line);
    ASSERT_GT(c.result, 0);
    std::vector<uint8_t> expected;
    PutU32(expected, 1);
    for (char ch : std::string("0123456789ABCDEF"))
        expected.push_back(static_cast<uint8_t>(ch));
    // Sixteen characters need a 0 byte after them, and 17 is rounded up to the next multiple of
    // four. That gives 20, so four zeros follow the text.
    expected.insert(expected.end(), 4, 0);
    PutU32(expected, 4);
    PutU32(expected, 5);
    PutU32(expected, 6);
    EXPECT_EQ(BodyOf(c.bytes), expected);
    // Back to text, the fields after the string stay in place.
    EXPECT_EQ(ToAscii(c.bytes).text, line + "\r\n");
}

TEST(AsciiToBinary, EightLetterTypeSevenStringShowsFiveLetters) {
    const Converted c =
        ToBinary(Line("REFSTATION", "00000000,1.000,2.000,3.000,4,RTCMV3,\"ABCDEFGH\""));
    ASSERT_GT(c.result, 0);
    const std::vector<uint8_t> body = BodyOf(c.bytes);
    // The binary form keeps all eight letters. Only the way back to text shortens them, so this
    // message is not compared as a full round trip.
    EXPECT_EQ(std::string(body.end() - 8, body.end()), "ABCDEFGH");
    EXPECT_EQ(bytesToUlong(&body[body.size() - 12]), 4u) << "RTCMV3 reads as itself";
    const Text t = ToAscii(c.bytes);
    EXPECT_NE(t.text.find(",RTCMV3,\"ABCDE\"*"), std::string::npos) << t.text;
}

TEST(AsciiToBinary, PasscomEscapesBothWays) {
    std::vector<uint8_t> body;
    // The count is in raw bytes, not in characters of the escaped text: these 4 bytes print as
    // eleven characters. The backslash before "x" has to be doubled, or the pair would read back
    // as the start of a hex escape.
    PutU32(body, 4);
    body.insert(body.end(), {0x0a, '\\', 'x', 0xff});
    const std::vector<uint8_t> frame = LongFrame(233, body);
    const Text t = ToAscii(frame);
    EXPECT_NE(t.text.find(";4,\\x0a\\\\x\\xff*"), std::string::npos) << t.text;
    // The text side also takes upper-case escapes and a plain escaped character.
    const Converted c = ToBinary(Line("PASSCOM1", "4,\\X0A\\\\x\\xFF"));
    EXPECT_EQ(c.bytes, frame);
    // An escaped "*" is data and does not end the body, and a backslash before an ordinary letter
    // simply drops away, leaving two bytes.
    const Converted other = ToBinary(Line("PASSCOM2", "2,\\*\\q"));
    ASSERT_GT(other.result, 0);
    EXPECT_EQ(BodyOf(other.bytes), (std::vector<uint8_t>{2, 0, 0, 0, '*', 'q'}));
}

// The leading count is an ordinary field followed by a comma; the bytes after it run together as
// two lower-case hex digits each, including the leading zero of 0a.
TEST(BinaryToAscii, RangeCmp2BytesPrintWithoutCommas) {
    std::vector<uint8_t> body;
    PutU32(body, 3);
    body.insert(body.end(), {0x0a, 0xbc, 0xff});
    const Text t = ToAscii(LongFrame(1273, body));
    EXPECT_NE(t.text.find(";3,0abcff*"), std::string::npos) << t.text;
}

TEST(BinaryToAscii, UnknownEnumerationValuesPrintMarkerAndCount) {
    std::vector<uint8_t> body;
    PutU32(body, 99); // clock model status: no such value
    PutU32(body, 5);
    PutU32(body, 3);
    PutU32(body, 8);
    // Four 4-byte values fill 16 bytes, so growing to 128 adds 112 zero bytes, which is fourteen
    // doubles. The final value then starts at offset 128.
    body.resize(128, 0); // the doubles
    PutU32(body, 7);     // bool: no such value
    const Text t = ToAscii(LongFrame(16, body));
    ASSERT_GT(t.result, 0);
    // One error for each marker, ?99? and ?7?. Neither stops the conversion, and the fields
    // between them still print.
    EXPECT_EQ(t.errors, 2u);
    EXPECT_NE(t.text.find(";?99?,5,0.003,0.008,0.000000000e+00,"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find(",?7?*"), std::string::npos) << t.text;
}

// The two directions differ on purpose in this check: both return the same code, but binary to
// text leaves the error count at 0 while text to binary raises it to 1.
TEST(BinaryToAscii, UnknownMessageIdIsNotCounted) {
    const Text t = ToAscii(LongFrame(94, {}));
    EXPECT_EQ(t.result, QUILLON_UNKNOWN_MESSAGE);
    EXPECT_EQ(t.errors, 0u);
    const Converted c = ToBinary(Line("RXSTATUSEVENT", "1"));
    EXPECT_EQ(c.result, QUILLON_UNKNOWN_MESSAGE);
    EXPECT_EQ(c.errors, 1u);
}

namespace {
// A three-field layout whose middle field has type 20, between two ordinary integers, so the test
// can see what happens to the field after it. A zero entry ends the layout, and likewise the
// message list below.
const FieldDescriptor kWithTypeTwenty[] = {{22, 4, "%lu"}, {20, 4, ""}, {22, 4, "%lu"}, {0, 0, ""}};
const MessageListEntry kTestList[] = {{42, kWithTypeTwenty}, {0, nullptr}};
} // namespace

TEST(BothEngines, FieldTypeTwentyIsAnError) {
    // Capturing has to start before the conversion, because the message is written to stderr while
    // the field is being converted.
    testing::internal::CaptureStderr();
    uint32_t errors = 0;
    uint8_t out[256];
    const std::string line = Line("BESTPOS", "1,2,3");
    // Text to binary stops at the bad field. The diagnostic quotes the text still unread from that
    // field on, here "2,3*" and the CRC digits, without the 1 that was already taken.
    EXPECT_EQ(QuillonAsciiToBinaryUsing(kTestList, line.c_str(), out, sizeof out, &errors),
              QUILLON_UNKNOWN_MESSAGE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error converting field: 2,3*" + line.substr(line.size() - 8) + "; type 20\n");
    EXPECT_EQ(errors, 1u);

    std::vector<uint8_t> body;
    PutU32(body, 1);
    PutU32(body, 2);
    PutU32(body, 3);
    const std::vector<uint8_t> frame = LongFrame(42, body);
    char text[512];
    errors = 0;
    // Binary to text carries on instead: it prints a marker, counts one error and steps over the
    // field's four bytes, so the last value still comes out as 3.
    ASSERT_GT(QuillonBinaryToAsciiUsing(kTestList, frame.data(), static_cast<int>(frame.size()),
                                        text, sizeof text, &errors),
              0);
    EXPECT_NE(std::string(text).find(";1,!!!UNKNOWN TYPE 20!!!,3*"), std::string::npos) << text;
    EXPECT_EQ(errors, 1u);
}

TEST(AsciiToBinary, FieldErrorsStopWithTheFieldLine) {
    const struct {
        std::string line;
        const char* stderrStart;
    } cases[] = {
        {Line("BESTPOS", "SOL_COMPUTED,NO_SUCH_TYPE,1"), "error converting field: NO_SUCH_TYPE"},
        {Line("RANGE", "2,1,2"), "error converting field: "}, // text ends inside the group
        {Line("PSRDOP", "1.0,1.0,1.0,1.0,1.0,1.0,-1,5,6"),
         "error converting field: 5,6*"}, // negative count
        {"#BESTPOSA,COM1,7,37.5,BADTIME,2100,1.0,0,0,1;SOL_COMPUTED", "error converting field: "},
    };
    // Each line fails in a different place: an unknown name, text that runs out inside the first
    // of two announced groups, a negative count, and a bad header field. For the count, the quoted
    // rest starts at "5,6", so -1 has been read before it is rejected.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const Converted r = ToBinary(c.line);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.result, QUILLON_UNKNOWN_MESSAGE) << c.line;
        EXPECT_GE(r.errors, 1u) << c.line;
        if (c.stderrStart) {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // rest of the diagnostic is left open.
            EXPECT_EQ(err.rfind(c.stderrStart, 0), 0u) << err;
        }
    }
}

TEST(AsciiToBinary, ShortFormBodyMustFitItsOneByteLength) {
    // Sixty observations of 44 bytes plus the 4-byte count make 2644 bytes, far more than the 255
    // that a one-byte length can hold.
    std::string body = "60";
    for (int i = 0; i < 60; ++i)
        body += ",1,2,1.0,1.0,1.0,1.0,1.0,1.0,1.0,0";
    // The expected diagnostic is silenced for this call. The stream must be set back to stderr
    // afterwards, since other tests capture and compare what arrives there.
    QuillonSetDiagnosticStream(nullptr);
    const Converted c = ToBinary(WithCrc("%RANGEA,2100,1.000;" + body));
    QuillonSetDiagnosticStream(stderr);
    EXPECT_LT(c.result, 0);
    EXPECT_GE(c.errors, 1u);
}

// Every output size from 0 up: the conversion either fits whole or fails with
// a negative result, and never writes past the size.
TEST(AsciiToBinary, EveryOutputSizeFitsOrFailsWithoutOverrun) {
    const std::string line =
        Line("BESTPOS", "SOL_COMPUTED,NARROW_INT,51.11636418888,-114.03832502118,"
                        "1064.9520,-16.2712,WGS84,0.0085,0.0072,0.0128,\"AAAA\","
                        "0.000,0.000,35,30,30,30,0,06,0,33");
    for (int size = 0; size <= 110; ++size) {
        const Converted c = ToBinary(line, size);
        // 104 is 28 header bytes, 72 body bytes and 4 CRC bytes. Size 28 still counts as no room
        // for the header, although the header is exactly that long; sizes 29 to 103 fail later
        // with QUILLON_NO_ROOM.
        if (size < 104) {
            EXPECT_TRUE(c.result == QUILLON_NO_ROOM_HEADER || c.result == QUILLON_NO_ROOM) << size;
            EXPECT_EQ(c.result == QUILLON_NO_ROOM_HEADER, size <= 28) << size;
            EXPECT_EQ(c.errors, 1u) << size;
        } else {
            EXPECT_EQ(c.result, 104) << size;
            EXPECT_EQ(c.errors, 0u) << size;
        }
    }
}

TEST(BinaryToAscii, EveryOutputSizeFitsOrFailsWithoutOverrun) {
    std::vector<uint8_t> portStats;
    PutU32(portStats, 2);
    for (int i = 0; i < 2 * 10; ++i)
        PutU32(portStats, 8 + static_cast<uint32_t>(i)); // PORTSTATS: port + 9 counters
    std::vector<uint8_t> rawEphemeris;
    for (uint32_t i = 0; i < 3; ++i)
        PutU32(rawEphemeris, 1000 + i);
    for (int i = 0; i < 90; ++i) // three 30-byte subframes, written as hex text
        rawEphemeris.push_back(static_cast<uint8_t>(i * 37 + 5));
    const struct {
        int id;
        std::vector<uint8_t> body;
        // The body text (up to "*" and the 0) fits from whole.result - bodyFits
        // on, the trailer then needs the rest. A group's trailing comma is
        // written and dropped at the end, so it needs one byte more.
        int bodyFits;
    } cases[] = {{72, portStats, 9}, {41, rawEphemeris, 10}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> frame = LongFrame(c.id, c.body);
        const Text whole = ToAscii(frame);
        ASSERT_GT(whole.result, 0) << c.id;
        const int headerLength = static_cast<int>(whole.text.find(';')) + 1;
        for (int size = 0; size <= whole.result + 2; ++size) {
            const Text t = ToAscii(frame, size);
            // The result does not count the terminating 0, so the output must be at least one byte
            // larger than the result.
            if (size > whole.result) {
                EXPECT_EQ(t.result, whole.result) << c.id << " " << size;
                EXPECT_EQ(t.text, whole.text) << c.id << " " << size;
            } else if (size <= headerLength) {
                EXPECT_EQ(t.result, QUILLON_NO_ROOM_HEADER) << c.id << " " << size;
            } else {
                EXPECT_TRUE(t.result == QUILLON_BODY_OVERFLOW || t.result == QUILLON_NO_ROOM)
                    << c.id << " " << size;
                // The trailer is "*", eight digits and "\r\n", 11 characters. The text before it
                // has whole.result - 11 characters and needs one more for its 0, hence 10 for id
                // 41; the extra comma of the group makes it 9 for id 72.
                EXPECT_EQ(t.result == QUILLON_NO_ROOM, size >= whole.result - c.bodyFits)
                    << c.id << " " << size;
                if (t.result == QUILLON_BODY_OVERFLOW) { // a cut text is a prefix of the whole
                    EXPECT_EQ(whole.text.compare(0, t.text.size(), t.text), 0)
                        << c.id << " " << size;
                }
            }
        }
    }
}

// Frames whose CRC is good but whose contents do not hold what they announce
// or what the layout needs: a counted error, and nothing is read past the
// frame (the sanitizer builds check the reads; the frame is copied to an
// exactly sized heap block).
TEST(BinaryToAscii, MalformedFramesAreErrorsNotOverreads) {
    std::vector<uint8_t> range;
    PutU32(range, 1000); // claims 1000 observations, holds one
    range.resize(4 + 44, 0x11);
    // With 44 bytes per observation, this count multiplied in 32 bits would wrap to 2^32 - 44, or
    // -44 as a signed number, and could slip past a simple size comparison.
    std::vector<uint8_t> runaway;
    PutU32(runaway, 0xFFFFFFFFu);
    runaway.resize(4 + 44, 0x22);
    std::vector<uint8_t> models;
    PutU32(models, 1);
    for (int i = 0; i < 8; ++i)
        models.push_back('M'); // string without its 0 byte
    std::vector<uint8_t> passcom;
    PutU32(passcom, 20000);
    passcom.push_back('a');

    // Byte 3 is the header length. A value of 20 would put the start of the body inside the
    // 28-byte header.
    std::vector<uint8_t> shortHeaderLength = LongFrame(42, std::vector<uint8_t>(72, 0));
    shortHeaderLength[3] = 20;

    const struct {
        const char* what;
        std::vector<uint8_t> frame;
        int frameLength; // -1: the vector's size
    } cases[] = {
        {"body shorter than the layout", LongFrame(42, std::vector<uint8_t>(40, 0)), -1},
        {"empty body", LongFrame(42, {}), -1},
        {"array count beyond the body", LongFrame(43, range), -1},
        {"count 0xFFFFFFFF", LongFrame(43, runaway), -1},
        {"escape bytes beyond the body", LongFrame(233, passcom), -1},
        {"variable string runs to the end", LongFrame(206, models), -1},
        {"short body shorter than the layout",
         Frame(ShortHeader(508, 1, 1, 10), std::vector<uint8_t>(10, 0)), -1},
        {"announced body beyond the frame", LongFrame(42, std::vector<uint8_t>(72, 0)), 60},
        {"frame shorter than a header", LongFrame(42, std::vector<uint8_t>(72, 0)), 20},
        {"header length below 28", shortHeaderLength, -1},
        {"two bytes", {0xAA, 0x44}, -1},
    };
    for (const auto& c : cases) {
        const size_t n = c.frameLength < 0 ? c.frame.size() : static_cast<size_t>(c.frameLength);
        std::vector<uint8_t> exact(c.frame.begin(), c.frame.begin() + static_cast<long>(n));
        exact.shrink_to_fit();
        // The copy already has the cut length, so the default frameLength is right here.
        const Text t = ToAscii(exact);
        EXPECT_EQ(t.result, QUILLON_FRAME_MALFORMED) << c.what;
        EXPECT_GE(t.errors, 1u) << c.what;
        // A malformed frame must leave an empty string, not a header that was printed before the
        // body was found too short.
        EXPECT_EQ(t.text, "") << c.what;
    }
}

// The layout needs four bytes and the body has five. A surplus is accepted, whereas a body that is
// too short is an error.
TEST(BinaryToAscii, TrailingBytesBeyondTheLayoutAreIgnored) {
    std::vector<uint8_t> body;
    PutFloat(body, 5.0f);
    body.push_back(0x99);
    const Text t = ToAscii(LongFrame(50, body));
    ASSERT_GT(t.result, 0);
    EXPECT_NE(t.text.find(";5.000*"), std::string::npos) << t.text;
}

// The engine keeps what it worked out about a layout; a layout that is
// changed in place (the same address, other fields) must print as it now is.
TEST(BinaryToAscii, LayoutChangedInPlaceIsPlannedAnew) {
    // The list below points at this array, so each later change is seen through the same address
    // and the same message id.
    FieldDescriptor layout[] = {{22, 4, "%lu"}, {23, 4, "%0.2f"}, {0, 0, ""}};
    const MessageListEntry list[] = {{42, layout}, {0, nullptr}};
    std::vector<uint8_t> body;
    PutU32(body, 255);
    PutU32(body, 0x40200000u); // 2.5f
    const std::vector<uint8_t> frame = LongFrame(42, body);
    // Converts the frame with the layout as it is at the moment of the call and returns the text
    // between ";" and "*". It also expects zero errors, so it suits only layouts that print
    // cleanly.
    const auto bodyText = [&] {
        char text[512];
        uint32_t errors = 0;
        const int n = QuillonBinaryToAsciiUsing(list, frame.data(), static_cast<int>(frame.size()),
                                                text, sizeof text, &errors);
        EXPECT_GT(n, 0);
        EXPECT_EQ(errors, 0u);
        const std::string line(text);
        return line.substr(line.find(';') + 1, line.find('*') - line.find(';') - 1);
    };
    EXPECT_EQ(bodyText(), "255,2.50");
    // Only the format changes here, with type and size as before, so comparing types alone would
    // not notice it: 255 must now print as 000000ff.
    layout[0].format = "%08lx";
    EXPECT_EQ(bodyText(), "000000ff,2.50");
    layout[1] = {118, 4, ""}; // time status 0x40200000: not a name
    layout[0].type = 21;
    layout[0].format = "%d";
    // Converted directly because bodyText would fail on the one error expected here: 0x40200000 is
    // 1075838976 in decimal and prints as a marker.
    char text[512];
    uint32_t errors = 0;
    ASSERT_GT(QuillonBinaryToAsciiUsing(list, frame.data(), static_cast<int>(frame.size()), text,
                                        sizeof text, &errors),
              0);
    EXPECT_NE(std::string(text).find(";255,?1075838976?*"), std::string::npos) << text;
    EXPECT_EQ(errors, 1u);
}
