// The runner's own pieces: cutting a recording into replay steps, and the
// comparison that names the first differing line or rewrites the file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "TrafficReplay.h"

namespace {

// Flattens the parse result so that one string per table row states it: "[MS LINES key K] BYTES"
// for each step, or the parser's error. A step's bytes carry their own line ends, so nothing is
// added between steps.
std::string Steps(const std::string& recording) {
    std::vector<ReplayStep> steps;
    std::string error, out;
    if (!TrafficReplay_Parse(recording, &steps, &error)) return "error: " + error;
    for (const ReplayStep& s : steps)
        out += "[" + std::to_string(s.ms) + " " + std::to_string(s.lineCount) +
               (s.key.empty() ? "" : " key " + s.key) + "] " + s.bytes;
    return out;
}

// Each row is a whole recording with its expected steps. In the first, 120 is exactly 20 ms after
// the first line at 100 and still joins it, while 121 opens a new step; the limit counts from the
// group's first line, not from the line before.
TEST(TrafficReplayTest, CutsARecordingIntoSteps) {
    struct Case {
        const char* what;
        const char* recording;
        const char* steps;
    } cases[] = {
        {"lines within 20 ms of the first share a step; 21 ms later starts another",
         "sent 100 @a,1\nsent 120 @b,2\nsent 121 @c,3\n", "[100 2] @a,1\n@b,2\n[121 1] @c,3\n"},
        {"a key is a step of its own and ends the group before it",
         "sent 100 @a,1\nsent 101 @input,o\nsent 102 @b,2\n",
         "[100 1] @a,1\n[101 1 key o] @input,o\n[102 1] @b,2\n"},
        {"the display's commands, link events and comments are not replayed",
         "# note\nlink 5 up\nsent 10 @a,1\ncommand 11 @current_screen,0\n\nlink 90 down\n",
         "[10 1] @a,1\n"},
        {"escaped bytes come back; a line without \"@\" is fed but not counted",
         "sent 10 @sysinfo,a\\x5cb\\x09c\nsent 11 noise\n", "[10 1] @sysinfo,a\\b\tc\nnoise\n"},
        {"a missing time", "sent @a,1\n", "error: line 1: expected \"KIND MS TEXT\""},
        {"a time that is not a number", "sent 1x @a,1\n",
         "error: line 1: expected \"KIND MS TEXT\""},
        {"no text after the time", "sent 10 @a,1\nsent 12\n",
         "error: line 2: expected \"KIND MS TEXT\""},
        {"an unknown kind", "sent 10 @a,1\nsnet 11 @b,2\n", "error: line 2: unknown kind \"snet\""},
    };
    // EXPECT lets the remaining rows run after a failure, and c.what tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(Steps(c.recording), c.steps) << c.what;
}

// Gives each test a capture whose expected file lies in the temporary folder, with the process id
// in its name so that test processes running side by side don't overwrite each other's. The input
// path stays empty because Captures_Check never reads it.
class CaptureCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        capture.kind = "link";
        capture.name = "sample";
        capture.expectPath =
            ::testing::TempDir() + "capture_" + std::to_string(getpid()) + ".expect";
        // The replays later in this process must still see the caller's choice.
        const char* update = std::getenv(kUpdate);
        // The flag keeps "unset" apart from "set but empty", which callerUpdate alone could not.
        // The value is copied because the pointer from getenv need not survive the unsetenv below.
        hadUpdate = update != nullptr;
        callerUpdate = hadUpdate ? update : "";
        // With update mode left on, Captures_Check would rewrite the file and return an empty
        // message, and the tests that expect a difference would fail.
        unsetenv(kUpdate);
    }
    void TearDown() override {
        if (hadUpdate)
            setenv(kUpdate, callerUpdate.c_str(), 1);
        else
            unsetenv(kUpdate);
        // Tests in one process share this path, so a file left behind would be found by the test
        // that needs it missing. When no file was made, the failed removal is ignored.
        std::remove(capture.expectPath.c_str());
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Captures_Check opens it.
    void Expect(const std::string& text) { std::ofstream(capture.expectPath) << text; }

    static constexpr const char* kUpdate = "MARLUNE_CAPTURES_UPDATE";
    Capture capture;
    std::string callerUpdate;
    bool hadUpdate = false;
};

TEST_F(CaptureCheckTest, NamesTheCaptureAndTheFirstDifferingLine) {
    struct Case {
        const char* expected;
        const char* actual;
        const char* message; // empty: no difference
    } cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", ""},
        {"a\nb\nc\n", "a\nB\nc\n",
         "capture link/sample: differs from link/sample.expect at line 2\n"
         "  expected: b\n  actual:   B\n"},
        {"a\nb\n", "a\nb\nc\n",
         "capture link/sample: differs from link/sample.expect at line 3\n"
         "  expected: (end of file)\n  actual:   c\n"},
        {"a\nb\nc\n", "a\n",
         "capture link/sample: differs from link/sample.expect at line 2\n"
         "  expected: b\n  actual:   (end of output)\n"},
        {"a\nb\n", "a\nb",
         "capture link/sample: differs from link/sample.expect at line 3\n"
         "  expected: (end of file)\n  actual:   (end of output)\n"},
    };
    for (const Case& c : cases) {
        Expect(c.expected);
        const std::string message = Captures_Check(capture, c.actual);
        // An empty prefix would match whatever message came back, so the row without a difference
        // needs this check of the whole string.
        if (!*c.message) {
            EXPECT_EQ(message, "") << c.actual;
            continue;
        }
        // Only the start is compared, because the hint on rewriting follows it and, in the last
        // row, a note on the final line end as well.
        EXPECT_EQ(message.substr(0, std::strlen(c.message)), c.message) << message;
        EXPECT_NE(message.find("MARLUNE_CAPTURES_UPDATE=1"), std::string::npos) << message;
    }
}

// SetUp only chooses the path; without a call to Expect there is no file to read.
TEST_F(CaptureCheckTest, MissingExpectedFileSaysHowToCreateIt) {
    const std::string message = Captures_Check(capture, "a\n");
    EXPECT_NE(message.find("capture link/sample: no expected file"), std::string::npos) << message;
    EXPECT_NE(message.find("MARLUNE_CAPTURES_UPDATE=1"), std::string::npos) << message;
}

TEST_F(CaptureCheckTest, UpdateModeRewritesTheExpectedFile) {
    Expect("old\n");
    setenv(kUpdate, "1", 1);
    EXPECT_EQ(Captures_Check(capture, "new\n"), "");
    std::string written;
    ASSERT_TRUE(Captures_ReadFile(capture.expectPath, &written));
    EXPECT_EQ(written, "new\n");
    // "0" is off: the file is compared again.
    setenv(kUpdate, "0", 1);
    // Compares with the "new\n" that the first half of the test wrote, so a difference proves that
    // "0" did not rewrite the file.
    EXPECT_NE(Captures_Check(capture, "newer\n"), "");
}

} // namespace
