// Fatal signals after the link started: reported once, bus lines released
// through the registered release, status 0.  Each case runs in a child
// process because the handler ends the process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "StatusLink.h"
#include "link_test_support.h"

// The signal path ends the process with _exit while the receive thread may
// still exist: joining it is not async-signal-safe.  ThreadSanitizer would
// take that for a leaked thread and fail the child's exit status; races are
// still reported.
extern "C" const char* __tsan_default_options() {
    return "report_thread_leaks=0";
}

namespace {

int releaseRaises = 0;

// Stands in for the bus release; writes a marker so the parent sees that
// it ran after the report.  A fatal signal raised here must not report
// again.
void MarkReleased() {
    static const char marker[] = "released\n";
    ssize_t ignored = write(STDOUT_FILENO, marker, sizeof marker - 1);
    (void)ignored;
    if (releaseRaises) raise(releaseRaises);
}

struct ChildResult {
    int status;
    std::string output;
};

// Starts the link in a child against a fresh server, raises `signalNumber`
// and collects what the child printed and how it ended.
ChildResult RunChild(int signalNumber, bool withRelease, int raiseInRelease) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        linktest::TestServer server;
        StatusLink_SetPort(server.port());
        releaseRaises = raiseInRelease;
        StatusLink_SetSignalRelease(withRelease ? MarkReleased : nullptr);
        if (StatusLink_Start() != 0) _exit(3);
        raise(signalNumber);
        _exit(4); // not reached when the handler ends the process
    }
    close(pipeFds[1]);
    ChildResult result{-1, ""};
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, n);
    close(pipeFds[0]);
    waitpid(child, &result.status, 0);
    return result;
}

class LinkSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(LinkSignalTest, ReportsReleasesAndExitsWithZero) {
    int signalNumber = GetParam();
    ChildResult result = RunChild(signalNumber, true, 0);
    ASSERT_TRUE(WIFEXITED(result.status)) << "ended by signal " << WTERMSIG(result.status);
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
    EXPECT_EQ(result.output, "Caught signal " + std::to_string(signalNumber) + "\nreleased\n");
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, LinkSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGABRT));

TEST(LinkSignal, SecondSignalDuringReleaseIsNotReportedAgain) {
    ChildResult result = RunChild(SIGINT, true, SIGTERM);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
    EXPECT_EQ(result.output, "Caught signal 2\nreleased\n");
}

TEST(LinkSignal, WithoutReleaseStillExitsWithZero) {
    ChildResult result = RunChild(SIGTERM, false, 0);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
    EXPECT_EQ(result.output, "Caught signal 15\n");
}

TEST(LinkSignal, HandlerStopsTheReceiveLoopFlag) {
    // In a child: the flag is cleared before the process ends, so a receive
    // thread that is still scheduled will not start another iteration.
    pid_t child = fork();
    if (child == 0) {
        StatusLink_SetSignalRelease([] { _exit(keepRunning.load() == 0 ? 7 : 8); });
        keepRunning.store(1);
        StatusLink_OnSignal(SIGINT);
        _exit(9);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

} // namespace
