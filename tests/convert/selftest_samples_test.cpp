// The self-test's built-in samples and its reporting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonMessages.h"
#include "QuillonSelfTest.h"
#include "QuillonSelfTestSamples.h"
#include "StringEnums.h"
#include "cBscTo.h"

namespace {

// Runs fn with a temporary stream and returns what it printed.
template <typename Fn> std::string captured(Fn fn) {
    // The file is deleted when it is closed, so a test leaves nothing behind. fn must leave the
    // stream open, because it is read back below.
    FILE* f = std::tmpfile();
    fn(f);
    std::fflush(f);
    // A stream used in both directions needs a flush or a reposition between writing and reading;
    // rewind also returns to the first byte, without which the loop would read nothing.
    std::rewind(f);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    std::fclose(f);
    return text;
}

// Skips the line's first character and relies on stringToEnum matching a prefix, so whatever
// follows the name does not matter: BESTPOSA,COM1 gives 42. An unknown name gives -1 and its error
// count is dropped; the caller notices it when comparing ids.
int32_t idOfLine(const char* line) {
    uint32_t errors = 0;
    return stringToEnum(MessageNameArray, line + 1, -1, &errors);
}

TEST(SelfTestSamples, EveryLineHasItsCrcAndBinaryLength) {
    static uint8_t binary[kQuillonBufferSize];
    int count = 0;
    for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr;
         ++s, ++count) {
        SCOPED_TRACE(s->line);
        EXPECT_EQ(__C_QuillonChecksumAOk(s->line), 1);
        uint32_t errors = 0;
        EXPECT_EQ(QuillonAsciiToBinary(s->line, binary, kQuillonBufferSize, &errors),
                  s->binaryLength);
        EXPECT_EQ(errors, 0u);
        // The range includes the frame's own CRC at its end; running the CRC over data plus CRC
        // leaves 0 for an intact frame.
        EXPECT_EQ(__C_QuillonCalcChecksumBin(binary, static_cast<size_t>(s->binaryLength)), 0u);
    }
    EXPECT_GT(count, 0);
}

// One sample per message with a body layout, in the order of the name table.
TEST(SelfTestSamples, CoverEveryMessageLayoutOnceInNameOrder) {
    std::vector<int32_t> expected;
    for (const StringEnum* e = MessageNameArray; e->length > 0; ++e) {
        if (QuillonFindMessageLayout(e->value) != nullptr) expected.push_back(e->value);
    }
    std::vector<int32_t> sampled;
    for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr; ++s) {
        sampled.push_back(idOfLine(s->line));
    }
    // Comparing whole vectors catches a missing, repeated or misplaced sample, and also an unknown
    // name, which comes in as -1.
    EXPECT_EQ(sampled, expected);
    EXPECT_EQ(sampled.size(), 74u); // 75 names, RXSTATUSEVENT has no layout
}

TEST(SelfTestSamples, BestposFrameMatchesItsLine) {
    EXPECT_EQ(__C_QuillonCalcChecksumBin(kQuillonSelfTestBestposFrame,
                                         kQuillonSelfTestBestposFrameLength),
              0u);
    EXPECT_EQ(bytesToUshort(kQuillonSelfTestBestposFrame + kQhMessageId), 42);
    static char text[kQuillonBufferSize];
    uint32_t errors = 0;
    const int n =
        QuillonBinaryToAscii(kQuillonSelfTestBestposFrame, kQuillonSelfTestBestposFrameLength, text,
                             sizeof text, &errors);
    // Stops here on a failed conversion: a negative n cast to size_t below would ask for a huge
    // string.
    ASSERT_GT(n, 2);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)),
              std::string(kQuillonSelfTestBestposLine) + "\r\n");
    EXPECT_EQ(__C_QuillonChecksumAOk(kQuillonSelfTestBestposLine), 1);
}

TEST(SelfTest, RunsCleanOverEverySample) {
    int problems = -1;
    const std::string out = captured([&](FILE* f) { problems = QuillonSelfTest_Run(f); });
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(out.find("*** Binary conversion error ***"), std::string::npos);
    EXPECT_EQ(out.find("*** Ascii conversion error ***"), std::string::npos);
    EXPECT_EQ(out.find("different"), std::string::npos);
    EXPECT_EQ(out.find("Checksum failed"), std::string::npos);
    EXPECT_EQ(out.find("Nothing found"), std::string::npos);
    // The garbage line, then each layout.
    size_t found = 0;
    // The search text starts with a newline, so only reports at the start of a line count; at + 1
    // moves on past the match just found.
    for (size_t at = out.find("\nFound ASCII length "); at != std::string::npos;
         at = out.find("\nFound ASCII length ", at + 1)) {
        ++found;
    }
    EXPECT_EQ(found, 75u);
    // Both framing samples report their noise: "Garbage" + "Junk", 3 + 3 bytes.
    EXPECT_NE(out.find("Discarded characters = 11\n"), std::string::npos);
    EXPECT_NE(out.find("Discarded characters = 6\n"), std::string::npos);
    EXPECT_NE(out.find("Parsed length = 104, expected = 104, errors = 0\n"), std::string::npos);
}

std::string check(const std::string& data, int expected) {
    return captured([&](FILE* f) {
        checkMessage(f, reinterpret_cast<const uint8_t*>(data.data()),
                     static_cast<int>(data.size()), expected);
    });
}

TEST(SelfTest, CheckMessageReportsEachKindOfFailure) {
    const std::string good = kQuillonSelfTestBestposLine;
    std::string badCrc = good;
    // Swaps the last CRC digit for one that surely differs: 0 becomes 1, anything else becomes 0.
    badCrc[badCrc.size() - 1] = badCrc.back() == '0' ? '1' : '0';

    // The appended NUL is counted in data.size(), so the buffer handed over includes the text's
    // terminator.
    std::string out = check(good + '\0', 104);
    EXPECT_NE(out.find("To binary, length = 104, from header = 104, expected = 104, errors = 0\n"),
              std::string::npos);
    EXPECT_NE(out.find("Strings same for " + std::to_string(good.size()) + " chars, to ''\n\n"),
              std::string::npos);

    out = check(badCrc + '\0', 104);
    // Comparing the whole output shows that a failed checksum ends the check: no conversion is
    // reported after it.
    EXPECT_EQ(out, "ASCII Checksum failed for <<" + badCrc + ">>\n");

    // A wrong expected length is a conversion error (the output is cut short).
    out = check(good + '\0', 100);
    EXPECT_NE(out.find("*** Binary conversion error ***"), std::string::npos);

    // Built with an explicit length, because a zero byte in binary data would end a C string
    // early.
    std::string frame(reinterpret_cast<const char*>(kQuillonSelfTestBestposFrame),
                      kQuillonSelfTestBestposFrameLength);
    frame[40] ^= 0x10;
    EXPECT_EQ(check(frame, 104), "Binary Checksum failed\n");

    // All 13 characters are discarded, and the expected length of 10 does not appear in the
    // report.
    EXPECT_EQ(check("no frame here", 10), "Nothing found\nDiscarded characters = 13\n");
}

struct DifferenceCase {
    const char* a;
    const char* b;
    const char* report;
};

TEST(SelfTest, ReportFieldDifferencesNamesEachDifferingField) {
    // In the second case the last field starts at offset 5 in one text and 4 in the other, yet it
    // is not reported: fields are compared by index, not by position.
    const DifferenceCase cases[] = {
        {"a,b,c", "a,b,c\r\n", ""},
        {"a,bb,c", "a,b,c", "Field 1 different:\n  from offset 2: bb\n  from offset 2: b\n"},
        {"x,1", "y,1", "Field 0 different:\n  from offset 0: x\n  from offset 0: y\n"},
        {"a,b", "a,b,c", ""}, // the walk ends where either text runs out of fields
        {"a,b,c", "a,b", ""},
        {"p,q,r", "p,s,t",
         "Field 1 different:\n  from offset 2: q\n  from offset 2: s\n"
         "Field 2 different:\n  from offset 4: r\n  from offset 4: t\n"},
    };
    for (const DifferenceCase& c : cases) {
        int count = -1;
        const std::string out =
            captured([&](FILE* f) { count = reportFieldDifferences(f, c.a, c.b, ','); });
        EXPECT_EQ(out, c.report) << c.a << " | " << c.b;
        // Each difference prints three lines, a heading and one per text, so two differing fields
        // give 6 newlines for a count of 2.
        EXPECT_EQ(count * 3, static_cast<int>(std::count(out.begin(), out.end(), '\n')));
    }
}

} // namespace
