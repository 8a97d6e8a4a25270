// Converter throughput: generates a large mixed log (binary frames, ASCII
// lines, NMEA sentences, noise) in a temporary folder, then times whole runs
// of the plain byte loop, of QuillonConvert to ASCII and of QuillonConvert to
// binary over it, best of several runs each, and prints MB/s and the ratios to
// the plain loop (getc_unlocked; the getc loop's ratio in brackets). Besides
// the wall time it gives the processor time (user + system) of each run,
// which stays meaningful on a machine shared with other work.
//
//   bench_convert [--size MB] [--runs N]     (defaults: 128 MB, 3 runs)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Timing {
    double wall = -1; // seconds; negative when the run failed
    double cpu = -1;  // user + system seconds
};

// Runs a program with its standard output and error sent to the given files.
Timing RunTimed(const std::vector<std::string>& args, const char* stdoutPath, const char* stderrPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const double start = Now();
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Timing t;
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        return t;
    }
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double elapsed = Now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        return t;
    }
    t.wall = elapsed;
    t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return t;
}

// Best wall time and best processor time over the runs.
Timing Best(const std::vector<std::string>& args, int runs, const std::string& errPath) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const Timing t = RunTimed(args, "/dev/null", errPath.c_str());
        if (t.wall < 0) return t;
        if (best.wall < 0 || t.wall < best.wall) best.wall = t.wall;
        if (best.cpu < 0 || t.cpu < best.cpu) best.cpu = t.cpu;
    }
    return best;
}

// Ratios against the getc_unlocked loop (the stricter baseline) and, in
// brackets, against the getc loop.
void Report(const char* what, const Timing& t, const Timing& plain, const Timing& locked, double mb,
            const char* target) {
    std::printf("%-24s wall %7.3f s %8.1f MB/s", what, t.wall, mb / t.wall);
    if (target) std::printf(" %6.1f %% [%6.1f %%]", 100.0 * plain.wall / t.wall, 100.0 * locked.wall / t.wall);
    else std::printf("                    ");
    std::printf("   cpu %7.3f s %8.1f MB/s", t.cpu, mb / t.cpu);
    if (target)
        std::printf(" %6.1f %% [%6.1f %%]  (target >= %s of plain)", 100.0 * plain.cpu / t.cpu,
                    100.0 * locked.cpu / t.cpu, target);
    std::printf("\n");
}

std::string LastLines(const std::string& path, int lines) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return "";
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    size_t pos = text.size();
    for (int i = 0; i <= lines && pos != std::string::npos && pos > 0; ++i) pos = text.rfind('\n', pos - 1);
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

} // namespace

int main(int argc, char** argv) {
    long sizeMb = 128;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) sizeMb = std::atol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_convert [--size MB] [--runs N]\n");
            return 2;
        }
    }
    if (sizeMb < 1 || runs < 1) return 2;

    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_convert_XXXXXX";
    if (mkdtemp(&dir[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string log = dir + "/mixed.log";
    const std::string err = dir + "/stderr.txt";
    int status = 1;
    do {
        if (RunTimed({MAKE_SAMPLE_LOG_EXE, "--size", std::to_string(sizeMb) + "M", log}, "/dev/null",
                     err.c_str()).wall < 0)
            break;
        struct stat st;
        if (stat(log.c_str(), &st) != 0) break;
        const double mb = static_cast<double>(st.st_size) / 1e6;
        std::printf("log: %.1f MB (binary frames, ASCII lines, NMEA, noise), best of %d runs\n", mb, runs);

        const Timing plain = Best({PLAIN_LOOP_EXE, log}, runs, err);
        const Timing plainLocked = Best({PLAIN_LOOP_EXE, "--locked", log}, runs, err);
        const Timing toAscii = Best({QUILLON_CONVERT_EXE, "-a", log, "/dev/null"}, runs, err);
        const std::string asciiStats = LastLines(err, 2);
        const Timing toBinary = Best({QUILLON_CONVERT_EXE, "-b", log, "/dev/null"}, runs, err);
        if (plain.wall < 0 || plainLocked.wall < 0 || toAscii.wall < 0 || toBinary.wall < 0) break;

        Report("plain getc_unlocked", plain, plain, plainLocked, mb, nullptr);
        Report("plain getc", plainLocked, plain, plainLocked, mb, nullptr);
        Report("QuillonConvert -a", toAscii, plain, plainLocked, mb, "35 %");
        Report("QuillonConvert -b", toBinary, plain, plainLocked, mb, "60 %");
        std::printf("to-ASCII statistics:\n%s", asciiStats.c_str());
        status = 0;
    } while (false);

    unlink(log.c_str());
    unlink(err.c_str());
    rmdir(dir.c_str());
    return status;
}
