// PanelDemo-sim as a program: exit statuses, the usage text, the frame
// files and the stop after N frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the built simulator as a separate process and checks what a shell user would see: exit
// status, printed text and frame files. RunSim does the launching and hands back status and text
// together. Tests that write frames make their own temporary folder, count its files with
// CountFiles and remove it at the end.
struct Result {
    int status;
    std::string out;
};

// The arguments go through the shell as they are, so spaces split them and nothing is quoted.
// Error output is merged into the text, so messages on either stream can be checked.
Result RunSim(const std::string& args) {
    std::string command =
        std::string(MARLUNE_TEST_LAUNCHER) + " " + PANELDEMO_SIM + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    Result r{-1, ""};
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int raw = pclose(p);
    // A process ended by a signal has no exit status and is reported as -1, like a failed launch.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

int CountFiles(const std::string& dir) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            n += std::string(e->d_name).rfind("frame-", 0) == 0;
        closedir(d);
    }
    return n;
}

TEST(PanelDemoCli, MissingOrBadIndexEndWithTheirStatuses) {
    Result none = RunSim("");
    // Only the low eight bits of an exit status survive, so -1 arrives as 255 and -2 as 254.
    EXPECT_EQ(none.status, 255); // -1
    EXPECT_EQ(
        none.out.rfind("Need INDEX, argc = 1\nUsage: PanelDemo INDEX\n1 = APP_FlashingDot\n", 0),
        0u);
    Result bad = RunSim("15");
    EXPECT_EQ(bad.status, 254); // -2
    EXPECT_EQ(bad.out.rfind("Index = 15\nUsage: PanelDemo INDEX\n", 0), 0u);
    EXPECT_NE(bad.out.find("14 = APP_Widgets\n"), std::string::npos);
}

TEST(PanelDemoCli, WritesFramesAndStopsLikeASignalAfterN) {
    char dir[] = "/tmp/paneldemo-framesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Result r = RunSim(std::string("--out ") + dir + " --frames 3 1");
    // Reaching the frame limit prints the signal message but still counts as success.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("1: APP_FlashingDot\nCaught signal 15\n"), std::string::npos);
    EXPECT_EQ(CountFiles(dir), 3);
    EXPECT_EQ(access((std::string(dir) + "/frame-0003.png").c_str(), R_OK), 0);
    EXPECT_EQ(system((std::string("rm -rf ") + dir).c_str()), 0);
}

TEST(PanelDemoCli, TextModeEndsByItself) {
    Result r = RunSim("--frames 5 41 Hello there");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("exit on error"), std::string::npos);
    EXPECT_NE(r.out.find("4: APP_Text: show cmd line strings\nEnd of APP_TEXT\nEnd of main()\n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("Caught signal"), std::string::npos);
}

TEST(PanelDemoCli, CreatesTheOutputFolderOrRefusesOneItCannotMake) {
    char dir[] = "/tmp/paneldemo-outXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string sub = std::string(dir) + "/frames";
    Result r = RunSim("--out " + sub + " --frames 1 4");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(CountFiles(sub), 1);
    Result bad = RunSim("--out " + std::string(dir) + "/no/such --frames 1 4");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("cannot create"), std::string::npos);
    EXPECT_EQ(system((std::string("rm -rf ") + dir).c_str()), 0);
}

TEST(PanelDemoCli, BadFrameCountIsRefused) {
    Result r = RunSim("--frames 0 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--frames"), std::string::npos);
}

} // namespace
