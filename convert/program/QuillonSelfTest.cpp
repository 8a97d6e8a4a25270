// The self-test runs fixed samples through the same framer and engines that
// the conversion uses and prints every step, so a wrong length, a checksum or
// a field that does not survive the round trip shows in the output.

#include "QuillonSelfTest.h"

#include <cstring>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonParseByte.h"
#include "QuillonSelfTestSamples.h"
#include "cBscTo.h"

namespace {

// Shared by all checks, so these run on one thread only. The framer's buffer holds the frame being
// checked, while the other two are scratch space that each conversion overwrites; a conversion
// must not write into the first one, because the original line is still compared afterwards.
uint8_t selfParseBuffer[kQuillonBufferSize];
uint8_t binaryBuffer[kQuillonBufferSize];
char textBuffer[kQuillonBufferSize];

// Keeps an expected length usable as a capacity for binaryBuffer.
int clampSize(int size) {
    if (size < 0) return 0;
    return size > kQuillonBufferSize ? kQuillonBufferSize : size;
}

// Frame length announced by a binary header.
int lengthFromHeader(const uint8_t* frame) {
    // A short header carries no length of its own, so the fixed 16 covers header and CRC together.
    // The long form states its header length: 28 with a message length of 72 gives 28 + 72 + 4 =
    // 104.
    if (frame[kQhSync3] == kQuillonSyncShort) return frame[kQshMessageLength] + 16;
    return frame[kQhHeaderLength] + bytesToUshort(frame + kQhMessageLength) + 4;
}

// Field starting at text: its length up to separator, or, for the last
// field, up to the end less trailing CR and LF.  *more tells which.
int fieldLength(const char* text, char separator, bool* more) {
    // In "12,34\r\n" the first field has length 2 with *more true; the second also has length 2,
    // the line end being left out, with *more false.
    const char* end = std::strchr(text, separator);
    *more = end != nullptr;
    if (end != nullptr) return static_cast<int>(end - text);
    int n = static_cast<int>(std::strlen(text));
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
        --n;
    return n;
}

// Takes a line to binary and back to text, and returns one problem for each failed direction plus
// one for each differing field.
int checkAsciiLine(FILE* out, const char* line, int length, int expectedLength) {
    int problems = 0;
    std::fprintf(out, "\nFound ASCII length %d:       <<%s>>\n", length, line);
    uint32_t errors = 0;
    const int binaryLength =
        QuillonAsciiToBinary(line, binaryBuffer, clampSize(expectedLength), &errors);
    // Without a result the buffer may still hold an earlier frame, so its header is not read.
    const int fromHeader = binaryLength > 0 ? lengthFromHeader(binaryBuffer) : 0;
    std::fprintf(out, "To binary, length = %d, from header = %d, expected = %d, errors = %d\n",
                 binaryLength, fromHeader, expectedLength, static_cast<int>(errors));
    if (binaryLength != expectedLength || errors != 0) {
        std::fprintf(out, "*** Binary conversion error ***\n");
        ++problems;
    }
    uint32_t asciiErrors = 0;
    int asciiLength = 0;
    // Clears the text of an earlier check, which would otherwise be compared when the conversion
    // back is skipped.
    textBuffer[0] = 0;
    if (binaryLength > 0) {
        asciiLength = QuillonBinaryToAscii(binaryBuffer, binaryLength, textBuffer,
                                           kQuillonBufferSize, &asciiErrors);
    }
    if (asciiLength < 1) textBuffer[0] = 0;
    std::fprintf(out, "To ASCII length %d errors %d: <<%s>>\n", asciiLength,
                 static_cast<int>(asciiErrors), textBuffer);
    if (asciiErrors != 0 || asciiLength < 1) {
        std::fprintf(out, "*** Ascii conversion error ***\n");
        ++problems;
    }
    int same = 0;
    // Testing only the end of line is enough: if textBuffer ends first, its 0 differs from the
    // character in line and stops the loop.
    while (line[same] != 0 && line[same] == textBuffer[same])
        ++same;
    std::fprintf(out, "Strings same for %d chars, to '%s'\n\n", same, line + same);
    problems += reportFieldDifferences(out, line, textBuffer, ',');
    return problems;
}

// Takes a frame to text and back, judging it by lengths and error counts, and returns at most one
// problem. The checksum runs over the frame including its stored CRC, so a good frame yields 0.
int checkBinaryFrame(FILE* out, const uint8_t* frame, int length) {
    if (__C_QuillonCalcChecksumBin(frame, static_cast<size_t>(length)) != 0) {
        std::fprintf(out, "Binary Checksum failed\n");
        return 1;
    }
    uint32_t errors = 0;
    const int asciiLength =
        QuillonBinaryToAscii(frame, length, textBuffer, kQuillonBufferSize, &errors);
    if (asciiLength < 1) textBuffer[0] = 0;
    std::fprintf(out, "To ASCII length %d errors %d: <<%s>>\n", asciiLength,
                 static_cast<int>(errors), textBuffer);
    uint32_t binaryErrors = 0;
    // With no text to parse, the length stays 0 and the mismatch below counts as the problem.
    const int parsed =
        asciiLength > 0 ? QuillonAsciiToBinary(textBuffer, binaryBuffer, length, &binaryErrors) : 0;
    std::fprintf(out, "Parsed length = %d, expected = %d, errors = %d\n", parsed, length,
                 static_cast<int>(binaryErrors));
    return (asciiLength < 1 || errors != 0 || parsed != length || binaryErrors != 0) ? 1 : 0;
}

} // namespace

// Walks both strings field by field in step, numbering fields from 0. For "AB,7" and "AB,9" it
// reports field 1 from offset 3 in each and returns 1.
int reportFieldDifferences(FILE* out, const char* a, const char* b, char separator) {
    int differences = 0;
    const char* pa = a;
    const char* pb = b;
    for (int field = 0;; ++field) {
        bool moreA = false;
        bool moreB = false;
        const int lengthA = fieldLength(pa, separator, &moreA);
        const int lengthB = fieldLength(pb, separator, &moreB);
        // Comparing the lengths first ensures that strncmp covers the whole field in both strings.
        if (lengthA != lengthB || std::strncmp(pa, pb, static_cast<size_t>(lengthA)) != 0) {
            ++differences;
            std::fprintf(out, "Field %d different:\n", field);
            // Fields are not terminated at the separator; the precision is what stops the output
            // there.
            std::fprintf(out, "  from offset %d: %*.*s\n", static_cast<int>(pa - a), lengthA,
                         lengthA, pa);
            std::fprintf(out, "  from offset %d: %*.*s\n", static_cast<int>(pb - b), lengthB,
                         lengthB, pb);
        }
        if (!moreA || !moreB) break;
        // Skipping one more character is valid only because both fields were found to end in a
        // separator.
        pa += lengthA + 1;
        pb += lengthB + 1;
    }
    return differences;
}

// Feeds the bytes singly to one parser, so a sample may hold several frames and noise around them.
// Each frame is checked as soon as it completes, before further bytes can reuse the buffer. The
// expected length applies to ASCII lines only; binary frames are measured against the parser's own
// frame length.
int checkMessage(FILE* out, const uint8_t* data, int length, int expectedLength) {
    QuillonParseState parser = QuillonParseInit(255);
    int problems = 0;
    int frames = 0;
    for (int i = 0; i < length; ++i) {
        const int state = QuillonParseByte(data[i], &parser, selfParseBuffer, kQuillonBufferSize);
        if (state == QUILLON_PARSE_ASCII_DONE) {
            ++frames;
            // The checks read the frame as a C string, so they rely on the parser having
            // terminated it.
            const char* line = reinterpret_cast<const char*>(selfParseBuffer);
            if (__C_QuillonChecksumAOk(line)) {
                problems += checkAsciiLine(out, line, parser.frameLength, expectedLength);
            } else {
                std::fprintf(out, "ASCII Checksum failed for <<%s>>\n", line);
                ++problems;
            }
        } else if (state == QUILLON_PARSE_BINARY_DONE) {
            ++frames;
            problems += checkBinaryFrame(out, selfParseBuffer, parser.frameLength);
        }
    }
    // A sample without a frame is a problem in itself; otherwise a framer that finds nothing would
    // pass.
    if (frames == 0) {
        std::fprintf(out, "Nothing found\n");
        ++problems;
    }
    // Reported but not counted as a problem, since some samples contain noise on purpose.
    if (parser.discarded != 0) std::fprintf(out, "Discarded characters = %lld\n", parser.discarded);
    std::fflush(out);
    return problems;
}

// Runs three kinds of sample, each with a fresh parser, and returns the sum of their problems; 0
// means every check passed.
int QuillonSelfTest_Run(FILE* out) {
    static uint8_t sample[kQuillonBufferSize];
    int problems = 0;

    // A line between garbage words; the trailing word never ends, so it is
    // not a frame.
    int n = std::snprintf(reinterpret_cast<char*>(sample), sizeof sample, "Garbage%s\r\nJunk",
                          kQuillonSelfTestBestposLine);
    // snprintf returns the untruncated length, so n is valid only while the line, the 13 added
    // characters and the terminator fit in sample.
    problems += checkMessage(out, sample, n, kQuillonSelfTestBestposFrameLength);

    // A binary frame between noise bytes.
    static const uint8_t kNoiseBefore[] = {0x01, 0x7F, 0xFE};
    static const uint8_t kNoiseAfter[] = {'x', 'y', 'z'};
    n = 0;
    for (uint8_t b : kNoiseBefore)
        sample[n++] = b;
    // The frame starts at offset 3, behind the noise, and n ends at the frame length plus 6, which
    // must fit in sample.
    std::memcpy(sample + n, kQuillonSelfTestBestposFrame, kQuillonSelfTestBestposFrameLength);
    n += kQuillonSelfTestBestposFrameLength;
    for (uint8_t b : kNoiseAfter)
        sample[n++] = b;
    problems += checkMessage(out, sample, n, kQuillonSelfTestBestposFrameLength);

    // Every message layout; the terminating 0 ends each line.
    for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr; ++s) {
        // The table ends at an entry with a null line. Its binaryLength is the size the line must
        // encode to.
        problems += checkMessage(out, reinterpret_cast<const uint8_t*>(s->line),
                                 static_cast<int>(std::strlen(s->line)) + 1, s->binaryLength);
    }
    std::fflush(out);
    return problems;
}
