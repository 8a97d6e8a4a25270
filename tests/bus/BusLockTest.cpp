// Two programs on one bus: the second finds the lock taken, says so, ends
// with its own status and touches no line of the first.  Both are real
// processes on a temporary sysfs tree, with the lock file in it.
#include "BusLock.h"
#include "BusPins.h"
#include "SysfsTree.h"
#include "TestLauncher.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef BUS_LOCK_CHILD
#error BUS_LOCK_CHILD must name the child program
#endif

namespace {

const int kLines[] = {kGpioSck, kGpioMiso, kGpioMosi, kGpioCsN, kGpioPdN};

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output
};

Child Start(const std::string& root, const std::string& lock, const char* mode) {
    // The child runs under the same emulator as the test in the cross build.
    std::vector<std::string> args = LauncherArgs();
    args.insert(args.end(), {BUS_LOCK_CHILD, root, lock, mode});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads until `until` appears or the child closes its output.
std::string ReadUntil(int fd, const std::string& until) {
    std::string out;
    char buffer[256];
    while (until.empty() || out.find(until) == std::string::npos) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// Runs a child to its end: its status and output.
int RunChild(const std::string& root, const std::string& lock, const char* mode, std::string* out) {
    Child c = Start(root, lock, mode);
    *out = ReadUntil(c.out, "");
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of the tree the programs write.
std::vector<std::string> TreeFiles(const SysfsTree& tree) {
    std::vector<std::string> files = {tree.Get("export"), tree.Get("unexport")};
    for (int gpio : kLines) {
        files.push_back(tree.Get("gpio" + std::to_string(gpio) + "/direction"));
        files.push_back(tree.Get("gpio" + std::to_string(gpio) + "/value"));
    }
    return files;
}

class BusLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int gpio : kLines)
            tree_.Line(gpio);
        lock_ = tree_.Path("bus.lock");
    }
    SysfsTree tree_;
    std::string lock_;
};

TEST_F(BusLockTest, SecondProgramIsRefusedAndTouchesNoLineOfTheFirst) {
    Child first = Start(tree_.root, lock_, "hold");
    ASSERT_NE(ReadUntil(first.out, "lines opened\n").find("lines opened"), std::string::npos);
    // What the first left; anything the second writes would show here.
    tree_.Put("export", "");
    tree_.Put("unexport", "");
    const std::vector<std::string> before = TreeFiles(tree_);

    std::string out;
    EXPECT_EQ(RunChild(tree_.root, lock_, "hold", &out), kBusLockExitStatus);
    EXPECT_EQ(out, "bus_lock_child: the display bus is in use by process " +
                       std::to_string(first.pid) + " (lock " + lock_ + "); not starting\n");
    EXPECT_EQ(TreeFiles(tree_), before);

    // However the first ends, the kernel lets go of the lock: the next one runs.
    kill(first.pid, SIGKILL);
    waitpid(first.pid, nullptr, 0);
    close(first.out);
    EXPECT_EQ(RunChild(tree_.root, lock_, "once", &out), 0);
    EXPECT_EQ(out, "lines opened\n");
    EXPECT_NE(tree_.Get("unexport"), "");
}

TEST_F(BusLockTest, LockFileThatCannotBeOpenedRefusesWithTheSystemsError) {
    const std::vector<std::string> before = TreeFiles(tree_);
    const std::string lock = tree_.Path("missing/bus.lock");
    std::string out;
    EXPECT_EQ(RunChild(tree_.root, lock, "once", &out), kBusLockExitStatus);
    EXPECT_EQ(out, "bus_lock_child: cannot take the display bus lock " + lock +
                       ": No such file or directory; not starting\n");
    EXPECT_EQ(TreeFiles(tree_), before);
}

TEST(BusLock, TakenTwiceInOneProcessIsHarmless) {
    char pattern[] = "/tmp/buslock-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string lock = dir + "/bus.lock";
    ASSERT_EQ(BusLock_SetPath(lock.c_str()), 0);
    EXPECT_EQ(BusLock_Take(), kBusLockTaken);
    EXPECT_EQ(BusLock_Take(), kBusLockTaken);
    std::ifstream in(lock);
    std::string holder;
    std::getline(in, holder);
    EXPECT_EQ(holder, std::to_string(getpid()));
    EXPECT_EQ(BusLock_SetPath(std::string(300, 'x').c_str()), -1);
    EXPECT_STREQ(BusLock_Path(), lock.c_str());
    unlink(lock.c_str());
    rmdir(dir.c_str());
}

} // namespace
