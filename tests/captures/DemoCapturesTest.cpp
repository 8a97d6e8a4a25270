// PanelDemo's demos replayed on the chip model: each demo/NAME.demo names
// the command line and how many frames to keep; NAME.expect holds what the
// program printed and, per frame, its co-processor commands and a digest of
// the whole command stream with the display-list words.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "DemoSimRun.h"
#include "FrameText.h"

namespace {

struct Stopped {};

struct DemoInput {
    std::vector<std::string> args;
    int frames = 1;
};

// "args A B ..." and "frames N"; "{dir}" in an argument is the capture's folder.
bool ParseDemo(const std::string& text, DemoInput* in, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, word;
        words >> key;
        if (key == "args") {
            while (words >> word)
                in->args.push_back(word);
            continue;
        }
        if (key != "frames" || !(words >> in->frames) || in->frames < 1) {
            *error = "bad line \"" + line + "\"";
            return false;
        }
    }
    if (in->args.empty()) *error = "no args line";
    return !in->args.empty();
}

class DemoCapture : public ::testing::TestWithParam<Capture> {};

TEST_P(DemoCapture, OutputAndFramesMatchTheExpectedFile) {
    const Capture& c = GetParam();
    std::string text, error;
    DemoInput in;
    ASSERT_TRUE(Captures_ReadFile(c.input, &text)) << c.input;
    ASSERT_TRUE(ParseDemo(text, &in, &error)) << c.input << ": " << error;

    std::vector<FrameRecord> frames;
    DemoSimOptions o;
    o.frames = in.frames;
    o.onStop = [] { throw Stopped{}; };
    o.onFrame = [&](int, ChipModel& chip, const simrender::Frame&) {
        frames.push_back(chip.Frames().back());
    };
    std::vector<std::string> args = {"PanelDemo-sim"};
    for (std::string a : in.args) {
        const size_t at = a.find("{dir}");
        if (at != std::string::npos) a.replace(at, 5, c.input.substr(0, c.input.rfind('/')));
        args.push_back(a);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int status = 0;
    bool stopped = false;
    ::testing::internal::CaptureStdout();
    try {
        status = DemoSim_Run(o, static_cast<int>(argv.size()) - 1, argv.data());
    } catch (const Stopped&) {
        stopped = true;
    }
    std::string printed = ::testing::internal::GetCapturedStdout();
    // Paths under the capture's folder print as {dir}, as they were written.
    const std::string dir = c.input.substr(0, c.input.rfind('/'));
    for (size_t at = printed.find(dir); at != std::string::npos; at = printed.find(dir, at))
        printed.replace(at, dir.size(), "{dir}");

    std::string out = "# demo/" + c.name + ":";
    for (size_t i = 0; i < in.args.size(); ++i)
        out += " " + in.args[i];
    out += stopped ? "\nstopped after " + std::to_string(frames.size()) + " frames\n"
                   : "\nended with status " + std::to_string(status) + "\n";
    out += "printed:\n";
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line))
        out += "| " + line + "\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        out += "frame " + std::to_string(i + 1) + ": " + FrameText_Digest(frames[i]) + "\n";
        out += FrameText_Commands(frames[i], "  ");
    }
    const std::string difference = Captures_Check(c, out);
    EXPECT_TRUE(difference.empty()) << difference;
}

std::string NameOf(const ::testing::TestParamInfo<Capture>& info) {
    return Captures_TestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Recorded, DemoCapture, ::testing::ValuesIn(Captures_List("demo", ".demo")),
                         NameOf);

} // namespace
