// The stand-in service program against the display's status link: the
// scenario's lines, its misbehaviour, late start, keys, answers to commands
// and the command log.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommandLines.h"
#include "DisplayState.h"
#include "ResetForTest.h"
#include "StatusLink.h"

// Handed to posix_spawn, so the program inherits whatever setenv has put into this process's
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Polls once a millisecond until the condition holds or the time is up. The condition is tried
// before the clock is read, so it runs at least once. Several callers do work inside it, such as
// reaping the child or taking a snapshot, and it is not called again after returning true.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A file that cannot be opened gives an empty string, so callers may poll a file that the program
// has yet to create.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binds to port 0 so that the kernel picks a number, reads that number back and closes the socket.
// The port is free at that moment but not reserved. Returns 0 when the bind fails.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return 0;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs one service process per test and connects this process's status link to it. The usual order
// is Spawn, Connect, then snapshots. The scenario, logs, port file and data all live in dir_,
// which TearDown deletes.
class SimLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // string literal.
        char folder[] = "/tmp/sim-link-test.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
    }

    void TearDown() override {
        AppCore_ResetForTest();
        // The guard matters: kill with -1 would signal every process this user may signal. The
        // wait helpers set pid_ back to -1 once they have reaped the child.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // The program's error output is shown for failed tests only, and has to be read before the
        // folder is removed.
        if (HasFailure()) std::cerr << "service said:\n" << ReadText(dir_ / "stderr") << "\n";
        fs::remove_all(dir_);
    }

    // Starts the program with `scenario` (none: the demo) and extra options.
    void Spawn(const std::string& scenario, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {STATUS_SERVICE_SIM, "--log",
                                         (dir_ / "commands.log").string()};
        if (!ownDataDir_) {
            args.push_back("--data-dir");
            args.push_back((dir_ / "data").string());
        }
        if (!scenario.empty()) {
            std::ofstream(dir_ / "scenario.txt") << scenario;
            args.push_back("--scenario");
            args.push_back((dir_ / "scenario.txt").string());
        }
        // Unless a test picks a port itself, the program is given port 0 and reports the one it
        // got through the port file, which Port() reads.
        if (std::find(extra.begin(), extra.end(), "--port") == extra.end()) {
            extra.push_back("--port");
            extra.push_back("0");
        }
        extra.push_back("--port-file");
        extra.push_back((dir_ / "port").string());
        // The extra options go last. The "log not writable" case relies on this: its own --log
        // follows the default one.
        args.insert(args.end(), extra.begin(), extra.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // TearDown and the control test read what the program says from this file.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir_ / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // These pointers refer to the characters held in args, so args must not change until the
        // program has been spawned. The list has to end with a null pointer.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno, and takes argv[0] as a
        // path without searching PATH.
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    int Port() {
        int port = 0;
        // Reopens the file on each try, since it may be absent or still empty at first. If no
        // number turns up in time, the port stays 0 and Connect fails on it.
        WaitFor([&] {
            std::ifstream in(dir_ / "port");
            return static_cast<bool>(in >> port);
        });
        return port;
    }

    // A failing ASSERT in here leaves just this helper; the failure is recorded, but the calling
    // test goes on.
    void Connect() {
        int port = Port();
        ASSERT_GT(port, 0);
        StatusLink_SetPort(static_cast<uint16_t>(port));
        ASSERT_EQ(StatusLink_Start(), 0);
    }

    // Takes snapshots until `done` holds for the copy.
    bool SnapshotUntil(const std::function<bool(const DisplayState&)>& done) {
        // Every try overwrites frame_, so after success it holds the very copy that met the
        // condition, and tests go on inspecting it.
        return WaitFor([&] {
            StatusLink_TakeSnapshot(&frame_);
            return done(frame_);
        });
    }

    // Gives the exit code, or -1 when the program is still running after the wait or was ended by
    // a signal.
    int WaitExit() {
        int status = -1;
        // With WNOHANG, waitpid returns 0 while the child runs, so the test can give up instead of
        // hanging.
        bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (ended) pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The raw wait status once the program ended; -1 when it did not.
    int WaitStatus() {
        int status = -1;
        if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
        // The child is reaped, so its number may be reused; TearDown must not signal it.
        pid_ = -1;
        return status;
    }

    fs::path dir_;
    // -1 while there is no child to stop.
    pid_t pid_ = -1;
    bool ownDataDir_ = false; // no --data-dir: the program makes its own folder
    DisplayState frame_{};
};

// Mixes valid lines with garbage, a split line, an overlong line and text in front of a message,
// and expects each valid value to arrive all the same.
TEST_F(SimLinkTest, ScenarioWithMisbehaviourReachesTheDisplay) {
    Spawn("send @cpu,11\n"
          "garbage 300\n"
          "split 5 @zpxinfo,split unit\n"
          "long 1500\n"
          "send @brightness,90\n"
          "raw noise@battery,55,1\\r\\n\n"
          "expect @current_screen 5000\n"
          "send @gsmsignal,-111,OK\n"
          "exit\n");
    ::testing::internal::CaptureStdout();
    Connect();
    // These values all come from steps before the expect, so they must arrive without the display
    // sending anything.
    bool arrived = SnapshotUntil([](const DisplayState& s) {
        return s.cpuLoad == 11 && std::strcmp(s.correctionInfo, "split unit") == 0 &&
               s.brightness == 90 && s.batteryPercent == 55 && s.batteryCharging == 1;
    });
    // Releases the scenario's expect step. The signal strength is sent only after it, so its
    // arrival shows that this line reached the service. The -111 is displayed as 2 bars.
    StatusLink_Send("@current_screen,3\n");
    bool answered = SnapshotUntil([](const DisplayState& s) { return s.gsmSignalBars == 2; });
    int status = WaitExit();
    // The service left: the display keeps what it was told.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Nothing new has come in, so the call returns 0 and frame_ keeps the last values.
    EXPECT_EQ(StatusLink_TakeSnapshot(&frame_), 0);
    StatusLink_Stop();
    std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE(arrived) << printed;
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, 0); // the expectation was met
    EXPECT_EQ(frame_.gsmSignalBars, 2);
    EXPECT_EQ(frame_.cpuLoad, 11);
    // The misbehaviour must leave a trace: the display reports a broken message instead of
    // dropping it silently.
    EXPECT_NE(printed.find("Incomplete message"), std::string::npos);
    EXPECT_EQ(ReadText(dir_ / "commands.log"), "@current_screen,3\n");
}

// The display never sends the awaited line, so the expectation runs out after 50 ms and shows in
// the exit status, which is 0 when expectations are met.
TEST_F(SimLinkTest, UnmetExpectationEndsWithStatusOne) {
    Spawn("expect @never 50\nexit\n");
    Connect();
    EXPECT_EQ(WaitExit(), 1);
}

TEST_F(SimLinkTest, AnswersCommitsAndLogsEveryLine) {
    // The scenario has no exit step, so the program stays after its single line and goes on
    // answering commands.
    Spawn("send @refresh,\n");
    Connect();
    CommandSends sends;
    ASSERT_EQ(Command_System({true, true, false, true, false, false, false, false, 100}, &sends),
              0);
    CommandSends_Send(sends);
    // The same sends object is filled again. The log below lists each line once, so building
    // replaces the earlier contents.
    ASSERT_EQ(Command_Network(
                  {false, "010.000.000.005:00000", "255.000.000.000", "010.000.000.001"}, &sends),
              0);
    CommandSends_Send(sends);

    EXPECT_TRUE(SnapshotUntil([](const DisplayState& s) {
        return s.brightness == 128 && std::strcmp(s.antennaStatus, "RF2") == 0 && s.rtkMode == 0 &&
               std::strcmp(s.wifiStatus, "ON") == 0 &&
               std::strcmp(s.gateway, "010.000.000.001") == 0 &&
               std::strcmp(s.netmask, "255.000.000.000") == 0 &&
               std::strcmp(s.ethernetAddress, "010.000.000.005:0000") == 0;
    }));
    // The log is a separate file and may lag behind the answers, so the test waits for the last
    // command before comparing the whole text.
    EXPECT_TRUE(WaitFor(
        [&] { return ReadText(dir_ / "commands.log").find("@netmask") != std::string::npos; }));
    // The comparison also fixes the order of the lines. The address is logged without its port,
    // while the display shows it with ":0000".
    EXPECT_EQ(ReadText(dir_ / "commands.log"),
              "@wifistat,,ON\n@gsmstat,ON\n@antenna,RF2\n@brightness,128\n@logstat,DISABLED\n"
              "@rtkmode,0\n@dhcp,off\n@ethernet,010.000.000.005\n@gateway,010.000.000.001\n"
              "@netmask,255.000.000.000\n");
}

TEST_F(SimLinkTest, LateStartRefusesUntilListening) {
    // The port is chosen beforehand so that connecting can be tried while the service is still
    // holding back.
    int port = FreePort();
    Spawn("late_start 300\nsend @cpu,77\n", {"--port", std::to_string(port)});
    StatusLink_SetPort(static_cast<uint16_t>(port));
    ::testing::internal::CaptureStdout();
    int failures = 0;
    // Tries about every 10 ms. With a late start of 300 ms, several attempts should be refused
    // before one succeeds.
    ASSERT_TRUE(WaitFor([&] {
        if (StatusLink_Start() == 0) return true;
        ++failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }));
    std::string printed = ::testing::internal::GetCapturedStdout();
    // Without a single refusal, the late start would have had no effect.
    EXPECT_GT(failures, 0);
    EXPECT_NE(printed.find("\nConnection Failed \n"), std::string::npos);
    EXPECT_TRUE(SnapshotUntil([](const DisplayState& s) { return s.cpuLoad == 77; }));
}

TEST_F(SimLinkTest, KeyScriptForwardsKeysInOrder) {
    std::ofstream(dir_ / "keys.txt") << "# walk\no 150\nu 150\n";
    Spawn("send @refresh,\n", {"--keys", (dir_ / "keys.txt").string()});
    Connect();
    std::vector<std::string> keys;
    // The result of the wait is not needed: if a key is missing, the comparison below fails and
    // prints the keys that came.
    WaitFor([&] {
        // A key counts only when the snapshot call returns 1, so an unchanged state is not counted
        // again. strchr also finds the terminating NUL, hence the separate test for an empty key.
        if (StatusLink_TakeSnapshot(&frame_) == 1 && std::strchr("ou", frame_.pendingKey[0]) &&
            frame_.pendingKey[0] != '\0') {
            keys.emplace_back(frame_.pendingKey);
        }
        return keys.size() == 2;
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"o", "u"}));
}

TEST_F(SimLinkTest, DemoSendsDataFilesAndStatus) {
    Spawn("");
    ::testing::internal::CaptureStdout();
    Connect();
    // The compatibility's name is derived when @uhfconfig arrives, after the
    // data files: a snapshot between the two has the tables but no name yet.
    bool loaded = SnapshotUntil([](const DisplayState& s) {
        return s.mountPointCount == 12 && s.uhfCompatCount == 6 && s.uhfChannelCount == 6 &&
               std::strcmp(s.systemInfo, "Marlune receiver unit") == 0 &&
               s.uhfCompatName[0] != '\0';
    });
    // The link is stopped before the capture is read.
    StatusLink_Stop();
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(loaded);
    EXPECT_STREQ(frame_.mountPoints[7], "SINGLE_BASE_0042...");
    EXPECT_STREQ(frame_.uhfCompatName, "Quillwave 4"); // entry 2 of the demo's file
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "uhf_channels.txt"));
}

// Without --data-dir the program makes its folder under $TMPDIR and removes
// it on every way out: the end of its scenario, a failed start and a signal.
TEST_F(SimLinkTest, OwnDataFolderGoesOnEveryWayOut) {
    // This socket keeps listening until the end of the test, so the "port taken" case finds its
    // port in use.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string takenPort = std::to_string(ntohs(address.sin_port));

    enum class End { kScenarioExit, kFailedStart, kSignal };
    // The signal is used by the kSignal cases only and is 0 elsewhere.
    struct Case {
        const char* what;
        std::string scenario;
        std::vector<std::string> extra;
        End end;
        int signal;
    } cases[] = {
        {"scenario exit", "datafiles\nexit\n", {}, End::kScenarioExit, 0},
        {"port taken", "exit\n", {"--port", takenPort}, End::kFailedStart, 0},
        {"log not writable", "exit\n", {"--log", "/no/such/folder/log"}, End::kFailedStart, 0},
        {"SIGTERM", "datafiles\n", {}, End::kSignal, SIGTERM},
        {"SIGINT", "datafiles\n", {}, End::kSignal, SIGINT},
        {"SIGHUP", "datafiles\n", {}, End::kSignal, SIGHUP},
    };
    const fs::path tmp = dir_ / "tmp";
    // Makes Spawn leave out --data-dir for all the cases.
    ownDataDir_ = true;
    for (const Case& c : cases) {
        // Each case begins with an empty folder. The old port file must go too, or Port() could
        // return the previous program's port.
        fs::remove_all(tmp);
        fs::create_directory(tmp);
        fs::remove(dir_ / "port");
        // Set just around the spawn: the child inherits the variable, while this process does not
        // keep it.
        setenv("TMPDIR", tmp.c_str(), 1);
        Spawn(c.scenario, c.extra);
        unsetenv("TMPDIR");
        int status = -1;
        if (c.end == End::kFailedStart) {
            status = WaitStatus();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what;
        } else {
            Connect();
            // The data files are written once the display is there.
            EXPECT_TRUE(WaitFor([&] {
                            // The program picks the folder's name, so every entry is searched. In
                            // the scenario exit case the program may already have left and removed
                            // the folder, so there a miss is accepted.
                            for (const auto& entry : fs::directory_iterator(tmp))
                                if (fs::exists(entry.path() / "mount_points.txt")) return true;
                            return false;
                        }) ||
                        c.end == End::kScenarioExit)
                << c.what;
            // Sent after the wait for the data files, so that the program has something to remove.
            if (c.end == End::kSignal) kill(pid_, c.signal);
            // The raw status is needed here, because WaitExit turns a death by signal into -1.
            status = WaitStatus();
            StatusLink_Stop();
            if (c.end == End::kSignal) {
                // The program must still die of the signal itself after removing its folder; an
                // ordinary exit would fail here.
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.what;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
            }
        }
        // The streamed text is evaluated only when the check fails, so the iterator is not
        // dereferenced for an empty folder.
        EXPECT_TRUE(fs::is_empty(tmp)) << c.what << ": " << fs::directory_iterator(tmp)->path();
        // Clears the display's state, so the next case connects afresh.
        AppCore_ResetForTest();
    }
    close(taken);
}

// Directives read from --control play at once beside the scenario; those
// that steer the scenario are refused; "close" drops the display.
TEST_F(SimLinkTest, ControlDirectivesPlayAtOnce) {
    const fs::path control = dir_ / "control";
    // The pipe has to exist before the program is told to read from it.
    ASSERT_EQ(mkfifo(control.c_str(), 0600), 0);
    Spawn("send @cpu,5\n",
          {"--control", control.string(), "--traffic", (dir_ / "traffic").string()});
    Connect();
    ASSERT_TRUE(SnapshotUntil([](const DisplayState& s) { return s.cpuLoad == 5; }));
    // Opening a FIFO for writing blocks until a reader has it open. The snapshot above has already
    // shown that the program is up and sending.
    std::ofstream requests(control);
    // Mixes accepted, refused and unknown directives. The garbage step comes last, so its line in
    // the error output tells that the ones before it have been read.
    requests << "send @cpu,66\nexpect @never\nbogus 1\nmark\ngarbage 50\n" << std::flush;
    EXPECT_TRUE(SnapshotUntil([](const DisplayState& s) { return s.cpuLoad == 66; }));
    EXPECT_TRUE(WaitFor([&] {
        return ReadText(dir_ / "stderr").find("control: garbage 50") != std::string::npos;
    }));
    // Sent separately, once the new value has arrived, because it ends the connection that the
    // earlier directives need.
    requests << "close\n" << std::flush;
    EXPECT_TRUE(
        WaitFor([&] { return ReadText(dir_ / "traffic").find(" down\n") != std::string::npos; }));
    // Read after the traffic record shows the connection down, so the messages of all the requests
    // can be checked in one text.
    const std::string said = ReadText(dir_ / "stderr");
    EXPECT_NE(said.find("control: not at run time: expect @never"), std::string::npos) << said;
    EXPECT_NE(said.find("control: not at run time: mark"), std::string::npos) << said;
    EXPECT_NE(said.find("bogus"), std::string::npos) << said;
    EXPECT_NE(said.find("control: send @cpu,66"), std::string::npos) << said;
    EXPECT_NE(said.find("connection closed"), std::string::npos) << said;
    StatusLink_Stop();
}

} // namespace
