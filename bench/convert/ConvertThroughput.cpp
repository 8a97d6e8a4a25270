// Converter throughput on two logs made in a temporary folder at bench time:
// a mixed log (binary frames, ASCII lines, NMEA sentences, noise) and a dense
// log (binary frames of every layout, nothing else) with its ASCII twin.
// Times whole runs of QuillonConvert and of three plain read loops over the
// same file (getc, getc_unlocked, fread), best of several runs each, and
// prints MB/s, the ratios to each loop and the converter's peak resident
// size. Besides the wall time it gives the processor time (user + system),
// which stays meaningful on a machine shared with other work.
//
//   bench_convert [--size MB] [--dense-size MB] [--runs N]
//       (defaults: 128 MB mixed, 100 MB dense, 3 runs)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Timing {
    double wall = -1; // seconds; negative when the run failed
    double cpu = -1;  // user + system seconds
    long maxRssKb = 0;
};

// Runs a program with its standard output and error sent to the given files.
//
// The child is made with fork, not posix_spawn: posix_spawn shares the
// parent's memory until the exec (vfork), and the kernel carries the peak
// resident size of the memory an exec leaves into the new program's
// ru_maxrss, so every program would report at least this benchmark's own
// peak. After a fork only the few pages the child has copied count.
Timing RunTimed(const std::vector<std::string>& args, const char* stdoutPath,
                const char* stderrPath) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const double start = Now();
    Timing t;
    const pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        return t;
    }
    if (pid == 0) {
        const int out = open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(stderrPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        close(out);
        close(err);
        execv(argv[0], argv.data());
        _exit(127);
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
    t.maxRssKb = usage.ru_maxrss;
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
        if (t.maxRssKb > best.maxRssKb) best.maxRssKb = t.maxRssKb;
    }
    return best;
}

struct Loops {
    Timing getc, unlocked, block;
};

Loops TimeLoops(const std::string& file, int runs, const std::string& err) {
    Loops l;
    l.getc = Best({PLAIN_LOOP_EXE, "--locked", file}, runs, err);
    l.unlocked = Best({PLAIN_LOOP_EXE, file}, runs, err);
    l.block = Best({PLAIN_LOOP_EXE, "--fread", file}, runs, err);
    return l;
}

bool Failed(const Loops& l) {
    return l.getc.wall < 0 || l.unlocked.wall < 0 || l.block.wall < 0;
}

void Header() {
    std::printf("| run | input | MB | wall s | MB/s | vs getc | vs getc_unlocked | vs fread | cpu "
                "s | cpu vs getc | "
                "peak RSS |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// One table row; the ratios are the loop's time over this run's time.
void Row(const char* what, const char* input, const Timing& t, const Loops& l, double mb) {
    std::printf("| %s | %s | %.1f | %.3f | %.1f | %.1f %% | %.1f %% | %.1f %% | %.3f | %.1f %% | "
                "%.1f MB |\n",
                what, input, mb, t.wall, mb / t.wall, 100.0 * l.getc.wall / t.wall,
                100.0 * l.unlocked.wall / t.wall, 100.0 * l.block.wall / t.wall, t.cpu,
                100.0 * l.getc.cpu / t.cpu, static_cast<double>(t.maxRssKb) / 1024.0);
}

double SizeMb(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<double>(st.st_size) / 1e6;
}

std::string LastLines(const std::string& path, int lines) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return "";
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    size_t pos = text.size();
    for (int i = 0; i <= lines && pos != std::string::npos && pos > 0; ++i)
        pos = text.rfind('\n', pos - 1);
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

} // namespace

int main(int argc, char** argv) {
    long sizeMb = 128;
    long denseMb = 100;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            sizeMb = std::atol(argv[++i]);
        else if (a == "--dense-size" && i + 1 < argc)
            denseMb = std::atol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_convert [--size MB] [--dense-size MB] [--runs N]\n");
            return 2;
        }
    }
    if (sizeMb < 1 || denseMb < 1 || runs < 1) return 2;

    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_convert_XXXXXX";
    if (mkdtemp(&dir[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string mixed = dir + "/mixed.log";
    const std::string dense = dir + "/dense.log";
    const std::string denseAscii = dir + "/dense.txt";
    const std::string err = dir + "/stderr.txt";
    int status = 1;
    do {
        if (RunTimed({MAKE_SAMPLE_LOG_EXE, "--size", std::to_string(sizeMb) + "M", mixed},
                     "/dev/null", err.c_str())
                    .wall < 0 ||
            RunTimed(
                {MAKE_SAMPLE_LOG_EXE, "--dense", "--size", std::to_string(denseMb) + "M", dense},
                "/dev/null", err.c_str())
                    .wall < 0 ||
            RunTimed({QUILLON_CONVERT_EXE, "-a", dense, denseAscii}, "/dev/null", err.c_str())
                    .wall < 0)
            break;
        const double mixedMb = SizeMb(mixed);
        const double denseMbActual = SizeMb(dense);
        const double asciiMb = SizeMb(denseAscii);
        if (mixedMb < 0 || denseMbActual < 0 || asciiMb < 0) break;

        const Loops mixedLoops = TimeLoops(mixed, runs, err);
        const Loops denseLoops = TimeLoops(dense, runs, err);
        const Loops asciiLoops = TimeLoops(denseAscii, runs, err);
        const Timing mixedA = Best({QUILLON_CONVERT_EXE, "-a", mixed, "/dev/null"}, runs, err);
        const std::string mixedStats = LastLines(err, 2);
        const Timing mixedB = Best({QUILLON_CONVERT_EXE, "-b", mixed, "/dev/null"}, runs, err);
        const Timing denseA = Best({QUILLON_CONVERT_EXE, "-a", dense, "/dev/null"}, runs, err);
        const std::string denseStats = LastLines(err, 2);
        const Timing denseB = Best({QUILLON_CONVERT_EXE, "-b", denseAscii, "/dev/null"}, runs, err);
        if (Failed(mixedLoops) || Failed(denseLoops) || Failed(asciiLoops) || mixedA.wall < 0 ||
            mixedB.wall < 0 || denseA.wall < 0 || denseB.wall < 0)
            break;

        std::printf("best of %d runs; ratios: the plain loop's time over the converter's time\n\n",
                    runs);
        Header();
        Row("getc loop", "mixed", mixedLoops.getc, mixedLoops, mixedMb);
        Row("getc loop", "dense binary", denseLoops.getc, denseLoops, denseMbActual);
        Row("getc loop", "dense ASCII", asciiLoops.getc, asciiLoops, asciiMb);
        Row("QuillonConvert -a", "mixed", mixedA, mixedLoops, mixedMb);
        Row("QuillonConvert -b", "mixed", mixedB, mixedLoops, mixedMb);
        Row("QuillonConvert -a", "dense binary", denseA, denseLoops, denseMbActual);
        Row("QuillonConvert -b", "dense ASCII", denseB, asciiLoops, asciiMb);
        std::printf("\ntargets (dense, vs getc): -a >= 50 %% (%s), -b >= 75 %% (%s)\n",
                    denseLoops.getc.wall / denseA.wall >= 0.5 ? "met" : "NOT met",
                    asciiLoops.getc.wall / denseB.wall >= 0.75 ? "met" : "NOT met");
        const long peakKb = std::max(denseA.maxRssKb, denseB.maxRssKb);
        std::printf("converter peak RSS on the dense logs: %.1f MB (limit 8 MB: %s)\n",
                    static_cast<double>(peakKb) / 1024.0, peakKb < 8 * 1024 ? "met" : "NOT met");
        std::printf("mixed to-ASCII statistics:\n%sdense to-ASCII statistics:\n%s",
                    mixedStats.c_str(), denseStats.c_str());
        status = 0;
    } while (false);

    unlink(mixed.c_str());
    unlink(dense.c_str());
    unlink(denseAscii.c_str());
    unlink(err.c_str());
    rmdir(dir.c_str());
    return status;
}
