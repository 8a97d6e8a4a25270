// The status link over a real socket on 127.0.0.1: connection, receive
// loop, sends and snapshots.  The service side is a test server on an
// ephemeral port.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CommandLines.h"
#include "DisplayState.h"
#include "PlatformWake.h"
#include "ReferenceDataFiles.h"
#include "ResetForTest.h"
#include "StatusLink.h"
#include "link_test_support.h"

namespace {

using linktest::LineRecorder;
using linktest::TestServer;
using linktest::WaitDrained;
using linktest::WaitFor;

class StatusLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { AppCore_ResetForTest(); }
    void TearDown() override { AppCore_ResetForTest(); }

    // Connects the link to `server`; with `record` the received lines go to
    // the recorder instead of the dispatcher.
    void Connect(TestServer& server, bool record) {
        if (record) StatusLink_SetLineHandler(&LineRecorder::Handle, &recorder_);
        StatusLink_SetPort(server.port());
        ASSERT_EQ(StatusLink_Start(), 0);
        ASSERT_TRUE(server.Accept());
    }

    // Sends one chunk and waits until the receive thread has taken it, so
    // that the next chunk is received on its own.
    void SendChunk(TestServer& server, const std::string& bytes) {
        ASSERT_TRUE(server.Send(bytes));
        ASSERT_TRUE(WaitDrained(statusLink.socketFd));
    }

    bool WaitForLines(size_t count) {
        return WaitFor([&] { return recorder_.Count() >= count; });
    }

    LineRecorder recorder_;
};

TEST_F(StatusLinkTest, LineSplitAcrossChunksDispatchedOnceInOrder) {
    TestServer server;
    ::testing::internal::CaptureStdout();
    Connect(server, true);
    SendChunk(server, "@cpu,1\n@pos,51.5,-1.2");
    ASSERT_TRUE(WaitForLines(1));
    SendChunk(server, ",80.0,RTK,0.1,0.2,14\n@trackstat,10,8,6,4,10\n");
    ASSERT_TRUE(WaitForLines(3));
    StatusLink_Stop();
    std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(recorder_.Lines(),
              (std::vector<std::string>{"@cpu,1\n", "@pos,51.5,-1.2,80.0,RTK,0.1,0.2,14\n",
                                        "@trackstat,10,8,6,4,10\n"}));
    EXPECT_EQ(printed, "Incomplete message,22, @pos,51.5,-1.2\n");
}

// The frame loop sleeps on the wake signal between unchanged frames: status
// from the service, and the service going away, end the sleep at once.
TEST_F(StatusLinkTest, NewStatusAndALostServiceWakeTheSleepingFrameLoop) {
    struct Case {
        const char* name;
        void (*act)(TestServer& server);
    };
    static const Case kCases[] = {
        {"status line", [](TestServer& server) { server.Send("@cpu,5\n"); }},
        {"service gone", [](TestServer& server) { server.CloseClient(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        Connect(server, false);
        PlatformWake_TakeSignal();
        EXPECT_FALSE(PlatformWake_WaitRealTime(1)) << "nothing came";
        const auto start = std::chrono::steady_clock::now();
        std::thread service([&] { c.act(server); });
        // Woken long before the limit (or at once when the signal came first).
        EXPECT_TRUE(PlatformWake_WaitRealTime(60000));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        service.join();
        ::testing::internal::CaptureStdout();
        StatusLink_Stop();
        ::testing::internal::GetCapturedStdout();
        AppCore_ResetForTest();
    }
}

TEST_F(StatusLinkTest, BytesBeforeAtDroppedAndTwoLinesInOneChunk) {
    TestServer server;
    Connect(server, true);
    SendChunk(server, "\r\nnoise before@battery,80,1\n\n@cpu,33\n");
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"@battery,80,1\n", "@cpu,33\n"}));
}

TEST_F(StatusLinkTest, OversizedIncompleteLineDroppedAndLinkGoesOn) {
    TestServer server;
    ::testing::internal::CaptureStdout();
    Connect(server, true);
    SendChunk(server, "@info_screen,1,2," + std::string(900, 'a'));
    SendChunk(server, std::string(600, 'b') + "@not_a_line,1");
    SendChunk(server, "b@rest_of_it,2\n@cpu,7\n");
    ASSERT_TRUE(WaitForLines(1));
    StatusLink_Stop();
    std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(recorder_.Lines(), std::vector<std::string>{"@cpu,7\n"});
    size_t drops = 0;
    for (size_t at = printed.find("dropped"); at != std::string::npos;
         at = printed.find("dropped", at + 1)) {
        ++drops;
    }
    EXPECT_EQ(drops, 1u) << printed;
}

TEST_F(StatusLinkTest, NoServerPrintsFailureAndNextAttemptConnects) {
    TestServer server(false); // bound, refusing connections
    StatusLink_SetPort(server.port());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(StatusLink_Start(), -1);
    EXPECT_EQ(StatusLink_Start(), -1);
    std::string printed = ::testing::internal::GetCapturedStdout();
    // The second failure in a row is counted, not printed.
    EXPECT_EQ(printed, "\nConnection Failed \n");
    EXPECT_EQ(statusLink.socketFd, -1);

    server.Listen();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(StatusLink_Start(), 0);
    // Connected: how often it failed.
    printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("\"Connection Failed\" repeated 1 more time in ", 0), 0u) << printed;
    EXPECT_TRUE(server.Accept());
    // A second start while running changes nothing.
    int socketFd = statusLink.socketFd;
    EXPECT_EQ(StatusLink_Start(), 0);
    EXPECT_EQ(statusLink.socketFd, socketFd);
}

// The address from the settings is the one connected to: the server listens
// on 127.0.0.1 only, so 127.0.0.2 (also the loopback) refuses.
TEST_F(StatusLinkTest, ConnectsToTheAddressSet) {
    TestServer server;
    StatusLink_SetPort(server.port());
    StatusLink_SetAddress("127.0.0.2");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(StatusLink_Start(), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nConnection Failed \n");
    StatusLink_SetAddress("127.0.0.1");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(StatusLink_Start(), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(server.Accept());
}

TEST_F(StatusLinkTest, SnapshotCopiesStartValuesThenOnlyChanges) {
    TestServer server;
    Connect(server, false);
    DisplayState copy;
    std::memset(&copy, 0, sizeof copy);
    ASSERT_EQ(StatusLink_TakeSnapshot(&copy), 1);
    EXPECT_EQ(copy.brightness, 50);
    EXPECT_EQ(copy.saverDelaySeconds, 120);
    EXPECT_STREQ(copy.mountPoints[0], "[NO DATA]");
    EXPECT_STREQ(copy.ethernetAddress, "000.000.000.000:0000");

    // Nothing new: the copy is left as it was.
    std::memset(&copy, 0x5a, sizeof copy);
    EXPECT_EQ(StatusLink_TakeSnapshot(&copy), 0);
    EXPECT_EQ(copy.brightness, 0x5a5a5a5a);

    ASSERT_TRUE(server.Send("@brightness,77\n"));
    ASSERT_TRUE(WaitFor([&] { return StatusLink_TakeSnapshot(&copy) == 1; }));
    EXPECT_EQ(copy.brightness, 77);
    EXPECT_EQ(StatusLink_TakeSnapshot(&copy), 0);
}

TEST_F(StatusLinkTest, KeyIsHandedOverOnce) {
    TestServer server;
    Connect(server, false);
    DisplayState copy;
    ASSERT_EQ(StatusLink_TakeSnapshot(&copy), 1);

    ASSERT_TRUE(server.Send("@input,o\n"));
    ASSERT_TRUE(WaitFor([&] { return StatusLink_TakeSnapshot(&copy) == 1; }));
    EXPECT_STREQ(copy.pendingKey, "o");
    EXPECT_EQ(StatusLink_TakeSnapshot(&copy), 0);
    EXPECT_STREQ(copy.pendingKey, "o"); // untouched by the empty snapshot
}

TEST_F(StatusLinkTest, PeerCloseIsReportedOnceAndTheLinkConnectsAgain) {
    TestServer server;
    Connect(server, false);
    DisplayState copy;
    ASSERT_TRUE(server.Send("@cpu,42\n@sysinfo,unit 7\n"));
    ASSERT_TRUE(WaitFor([&] {
        StatusLink_TakeSnapshot(&copy);
        return copy.cpuLoad == 42 && std::strcmp(copy.systemInfo, "unit 7") == 0;
    }));
    EXPECT_EQ(StatusLink_CheckLost(), 0);

    server.CloseClient();
    // Sends after the peer left neither raise SIGPIPE nor block.
    for (int i = 0; i < 3; ++i)
        StatusLink_Send("@refresh,\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(WaitFor([] { return StatusLink_CheckLost() == 1; }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Status link lost, connecting again\n");
    EXPECT_FALSE(statusLink.thread.joinable()); // the dead socket is not polled
    EXPECT_EQ(statusLink.socketFd, -1);
    EXPECT_EQ(StatusLink_CheckLost(), 0);
    // The copy keeps the last values until the new connection brings its own.
    EXPECT_EQ(StatusLink_TakeSnapshot(&copy), 0);
    EXPECT_EQ(copy.cpuLoad, 42);
    StatusLink_Send("@refresh,\n"); // while down: lost, harmless

    ASSERT_EQ(StatusLink_Start(), 0);
    ASSERT_TRUE(server.Accept());
    ASSERT_EQ(StatusLink_TakeSnapshot(&copy), 1); // start values after connecting
    EXPECT_NE(copy.cpuLoad, 42);
    ASSERT_TRUE(server.Send("@cpu,17\n"));
    ASSERT_TRUE(WaitFor([&] {
        StatusLink_TakeSnapshot(&copy);
        return copy.cpuLoad == 17;
    }));
    StatusLink_Send("@current_screen,0\n");
    EXPECT_EQ(server.Receive(18), "@current_screen,0\n");
    EXPECT_EQ(StatusLink_Stop(), 0);
}

TEST_F(StatusLinkTest, SendsReachTheServiceInOrder) {
    TestServer server;
    Connect(server, true);
    CommandSends network;
    ASSERT_EQ(Command_Network(
                  {false, "192.168.001.050:00000", "255.255.255.000", "192.168.001.001"}, &network),
              0);
    CommandSends_Send(network);
    StatusLink_Send("@current_screen,3\n");
    std::string expected = "@dhcp,off\n@ethernet,192.168.001.050\n@gateway,192.168.001.001\n"
                           "@netmask,255.255.255.000\n@current_screen,3\n";
    EXPECT_EQ(server.Receive(expected.size()), expected);
}

TEST_F(StatusLinkTest, StopEndsAWaitingReceiveThread) {
    TestServer server;
    Connect(server, true);
    EXPECT_EQ(StatusLink_Stop(), 0);
    EXPECT_FALSE(statusLink.thread.joinable());
    EXPECT_EQ(statusLink.socketFd, -1);
    EXPECT_EQ(StatusLink_Stop(), 0); // stopping twice is harmless
}

// The UI thread keeps taking snapshots while lines stream in: every copy is
// one consistent record (both fields of a line arrive together), which
// ThreadSanitizer checks for races at the same time.
TEST_F(StatusLinkTest, SnapshotsDuringTrafficAreConsistent) {
    TestServer server;
    Connect(server, false);
    std::thread feeder([&] {
        for (int i = 1; i <= 300; ++i) {
            std::string line = "@battery," + std::to_string(i) + "," + std::to_string(i) + "\n";
            server.Send(line);
        }
    });
    DisplayState copy;
    int last = 0;
    bool consistent = true;
    WaitFor([&] {
        if (StatusLink_TakeSnapshot(&copy) == 1) {
            consistent = consistent && copy.batteryPercent == copy.batteryCharging &&
                         copy.batteryPercent >= last;
            last = copy.batteryPercent;
        }
        return last == 300;
    });
    feeder.join();
    EXPECT_TRUE(consistent);
    EXPECT_EQ(last, 300);
}

// A data file of one 256 MiB line (sparse: it costs no disk) named right
// after a change: the receive thread reads it while the frames take their
// snapshots.  No snapshot waits for the file, and the lines after it apply.
TEST_F(StatusLinkTest, HugeDataFileNeverHoldsUpTheSnapshot) {
    char dir[] = "/tmp/marlune_huge_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string huge = std::string(dir) + "/huge.txt";
    const std::string channels = std::string(dir) + "/channels.txt";
    int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const char start[] = "FIRST-MOUNT-POINT-OF-A-HUGE-LINE";
    ASSERT_EQ(write(fd, start, sizeof start - 1), ssize_t(sizeof start - 1));
    ASSERT_EQ(ftruncate(fd, off_t(256) << 20), 0);
    close(fd);
    FILE* file = std::fopen(channels.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("CH-1 438.1250\nCH-2 438.2500\n", file);
    std::fclose(file);

    TestServer server;
    ::testing::internal::CaptureStdout();
    Connect(server, false);
    DisplayState copy{};
    StatusLink_TakeSnapshot(&copy);
    // One chunk: the change is pending while the reader holds the file.
    ASSERT_TRUE(server.Send("@refresh,\n@mount_points," + huge + "\n@uhf_channels," + channels +
                            "\n@cpu,77\n"));
    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    int snapshots = 0;
    const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
    while (copy.cpuLoad != 77 && Clock::now() < until) {
        const Clock::time_point before = Clock::now();
        StatusLink_TakeSnapshot(&copy);
        slowest = std::max(slowest, Clock::now() - before);
        ++snapshots;
    }
    StatusLink_Stop();
    const std::string output = ::testing::internal::GetCapturedStdout();
    std::remove(huge.c_str());
    std::remove(channels.c_str());
    rmdir(dir);

    ASSERT_EQ(copy.cpuLoad, 77) << "the lines after the file never arrived";
    // A bound on how long the receive thread keeps the snapshot out, with
    // room for a loaded machine: reading the whole line took seconds.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count(), 100)
        << snapshots << " snapshots";
    EXPECT_EQ(copy.mountPointCount, 1);
    EXPECT_STREQ(copy.mountPoints[0], "FIRST-MOUNT-POIN...");
    EXPECT_EQ(copy.uhfChannelCount, 2);
    EXPECT_STREQ(copy.uhfChannelTable[1], "CH-2 438.2500");
    EXPECT_NE(output.find("Mount points file cut after " + std::to_string(kDataFileByteBudget) +
                          " bytes\n"),
              std::string::npos)
        << output;
}

} // namespace
