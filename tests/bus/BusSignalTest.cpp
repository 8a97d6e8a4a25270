// A fatal signal during the bring-up: the handler prints the caught-signal
// line, leaves CS_N and PD_N high, unexports every line and exits with 0.
// The child runs on a temporary sysfs tree whose export and unexport files
// are FIFOs, so that every name written to them is seen here.
#include "BusPins.h"
#include "SysfsTree.h"
#include "TestLauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef BUS_SIGNAL_CHILD
#error BUS_SIGNAL_CHILD must name the child program
#endif

namespace {

const int kLines[] = {kGpioSck, kGpioMiso, kGpioMosi, kGpioCsN, kGpioPdN};

// Names written to export/unexport arrive concatenated; the five names are
// prefix-free, so the stream splits uniquely.
std::vector<int> SplitNames(const std::string& stream) {
    std::vector<int> names;
    size_t at = 0;
    while (at < stream.size()) {
        bool matched = false;
        for (int gpio : kLines) {
            std::string name = std::to_string(gpio);
            if (stream.compare(at, name.size(), name) == 0) {
                names.push_back(gpio);
                at += name.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            ADD_FAILURE() << "unexpected bytes in stream: " << stream.substr(at);
            break;
        }
    }
    return names;
}

std::string Drain(int fd) {
    std::string out;
    char buffer[256];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

class BusSignal : public ::testing::TestWithParam<int> {};

TEST_P(BusSignal, DuringBringUpReleasesEveryLineAndExitsWithZero) {
    const int signo = GetParam();
    SysfsTree tree;
    for (int gpio : kLines)
        tree.Line(gpio);
    tree.Remove("export");
    tree.Remove("unexport");
    ASSERT_EQ(mkfifo(tree.Path("export").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(tree.Path("unexport").c_str(), 0600), 0);
    // Held open for reading and writing: the child's opens never block and
    // nothing it writes is lost.
    int exportFd = open(tree.Path("export").c_str(), O_RDWR | O_NONBLOCK);
    int unexportFd = open(tree.Path("unexport").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(exportFd, 0);
    ASSERT_GE(unexportFd, 0);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<std::string> args = LauncherArgs();
        args.push_back(BUS_SIGNAL_CHILD);
        args.push_back(tree.root);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);

    // Wait for the first REG_ID line: the child is inside the bring-up.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output.find("REG_ID=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[256];
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    ASSERT_NE(output.find("REG_ID="), std::string::npos) << output;
    ASSERT_EQ(kill(child, signo), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (char buffer[256];;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);

    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(
        output.rfind("Using pins: SCK 138, MISO 140, MOSI 139, CS 113, PD 29, INT 30\nChip ID = 0x",
                     0),
        0u)
        << output;
    const std::string caught = "Caught signal " + std::to_string(signo) + "\n";
    ASSERT_GE(output.size(), caught.size());
    EXPECT_EQ(output.substr(output.size() - caught.size()), caught) << output;

    // The last level written to CS_N and PD_N is high.
    for (int gpio : {kGpioCsN, kGpioPdN}) {
        std::string levels = tree.Get("gpio" + std::to_string(gpio) + "/value");
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back(), '1') << gpio;
    }
    // Each line: unexported before its export (the stale-line step), exported
    // once, unexported once more by the handler.
    std::map<int, int> exports, unexports;
    for (int gpio : SplitNames(Drain(exportFd)))
        ++exports[gpio];
    for (int gpio : SplitNames(Drain(unexportFd)))
        ++unexports[gpio];
    for (int gpio : kLines) {
        EXPECT_EQ(exports[gpio], 1) << gpio;
        EXPECT_EQ(unexports[gpio], 2) << gpio;
    }
    close(exportFd);
    close(unexportFd);
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, BusSignal, ::testing::Values(SIGINT, SIGTERM, SIGABRT));

} // namespace
