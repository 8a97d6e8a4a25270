// Converter throughput on two logs made in a temporary folder at bench time:
// a mixed log (binary frames, ASCII lines, NMEA sentences, noise) and a dense
// log (binary frames of every layout, nothing else) with its ASCII twin.
//
// Every figure comes from pairs run back to back, A B A B ...: the baseline
// (a getc loop over the same file, or the one-pass conversion for the thread
// rows) and then the converter run it is compared with, so that both see the
// same load on the machine. A row gives the median of the pairs' ratios and
// their spread (lowest and highest), the median wall and processor times,
// and the converter's peak resident size. The getc loop's own speed is
// printed too: on a loaded machine it drops, and a goal is judged only when
// it ran at full speed.
//
//   bench_convert [--size MB] [--dense-size MB] [--pairs N] [--readme FILE]
//       (defaults: 16 MB mixed, 100 MB dense, 5 pairs; --readme rewrites the
//       table between the bench_convert markers in FILE)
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
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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
    argv.reserve(args.size() + 1);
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

double SizeMb(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<double>(st.st_size) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One row: pairs of (baseline, run), each pair back to back.
struct Pairs {
    std::vector<double> ratio;    // baseline wall / run wall
    std::vector<double> cpuRatio; // baseline cpu / run cpu
    std::vector<double> baseWall, runWall, runCpu;
    long maxRssKb = 0;
    bool failed = false;
};

Pairs RunPairs(const std::vector<std::string>& base, const std::vector<std::string>& run, int pairs,
               const std::string& err) {
    Pairs p;
    for (int i = 0; i < pairs; ++i) {
        const Timing a = RunTimed(base, "/dev/null", err.c_str());
        const Timing b = RunTimed(run, "/dev/null", err.c_str());
        if (a.wall <= 0 || b.wall <= 0) {
            p.failed = true;
            return p;
        }
        p.ratio.push_back(a.wall / b.wall);
        p.cpuRatio.push_back(a.cpu > 0 && b.cpu > 0 ? a.cpu / b.cpu : 0);
        p.baseWall.push_back(a.wall);
        p.runWall.push_back(b.wall);
        p.runCpu.push_back(b.cpu);
        p.maxRssKb = std::max(p.maxRssKb, b.maxRssKb);
    }
    return p;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one.empty() ? "?" : one + " / " + five;
}

struct Row {
    std::string what, input, against;
    double mb;
    Pairs p;
};

std::string Table(const std::vector<Row>& rows) {
    std::ostringstream t;
    t << "| run | input | MB | against | median ratio | spread | median wall s | MB/s | "
         "median cpu s | cpu ratio | peak RSS |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|\n";
    char line[512];
    for (const Row& r : rows) {
        const auto lo = *std::min_element(r.p.ratio.begin(), r.p.ratio.end());
        const auto hi = *std::max_element(r.p.ratio.begin(), r.p.ratio.end());
        const double wall = Median(r.p.runWall);
        const bool speedup = r.against != "getc loop";
        const char* unit = speedup ? "x" : "%";
        const double k = speedup ? 1 : 100;
        std::snprintf(line, sizeof line,
                      "| %s | %s | %.1f | %s | %.2f %s | %.2f – %.2f %s | %.3f | %.1f | %.3f | "
                      "%.2f %s | %.1f MB |\n",
                      r.what.c_str(), r.input.c_str(), r.mb, r.against.c_str(),
                      k * Median(r.p.ratio), unit, k * lo, k * hi, unit, wall, r.mb / wall,
                      Median(r.p.runCpu), k * Median(r.p.cpuRatio), unit,
                      static_cast<double>(r.p.maxRssKb) / 1024.0);
        t << line;
    }
    return t.str();
}

// Replaces the lines between the two markers in the file.
bool WriteReadme(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    const std::string begin = "<!-- bench_convert table: begin -->\n";
    const std::string end = "<!-- bench_convert table: end -->";
    const size_t b = s.find(begin);
    const size_t e = s.find(end);
    if (b == std::string::npos || e == std::string::npos || e < b) return false;
    s.replace(b + begin.size(), e - b - begin.size(), text);
    std::ofstream out(path, std::ios::trunc);
    out << s;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    long sizeMb = 16;
    long denseMb = 100;
    int pairs = 5;
    std::string readme;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            sizeMb = std::atol(argv[++i]);
        else if (a == "--dense-size" && i + 1 < argc)
            denseMb = std::atol(argv[++i]);
        else if ((a == "--pairs" || a == "--runs") && i + 1 < argc)
            pairs = std::atoi(argv[++i]);
        else if (a == "--readme" && i + 1 < argc)
            readme = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_convert [--size MB] [--dense-size MB] [--pairs N] "
                                 "[--readme FILE]\n");
            return 2;
        }
    }
    if (sizeMb < 1 || denseMb < 1 || pairs < 5) {
        std::fprintf(stderr, "bench_convert: at least 5 pairs, and sizes of 1 MB or more\n");
        return 2;
    }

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
    const std::string out = dir + "/out";
    int status = 1;
    do {
        if (RunTimed({MAKE_SAMPLE_LOG_EXE, "--size", std::to_string(sizeMb) + "M", mixed},
                     "/dev/null", err.c_str())
                    .wall < 0 ||
            RunTimed(
                {MAKE_SAMPLE_LOG_EXE, "--dense", "--size", std::to_string(denseMb) + "M", dense},
                "/dev/null", err.c_str())
                    .wall < 0 ||
            RunTimed({QUILLON_CONVERT_EXE, "-j", "1", "-a", dense, denseAscii}, "/dev/null",
                     err.c_str())
                    .wall < 0)
            break;
        const double mixedMb = SizeMb(mixed);
        const double denseMbActual = SizeMb(dense);
        const double asciiMb = SizeMb(denseAscii);
        if (mixedMb < 0 || denseMbActual < 0 || asciiMb < 0) break;
        const std::string loadBefore = LoadAverage();

        const std::string getc = "getc loop";
        const auto loop = [](const std::string& file) {
            return std::vector<std::string>{PLAIN_LOOP_EXE, "--locked", file};
        };
        // To a file, as users convert: the threads are used only then.
        const auto convert = [&out](const char* direction, const char* threads,
                                    const std::string& file) {
            return std::vector<std::string>{QUILLON_CONVERT_EXE, "-j", threads,
                                            direction,           file, out};
        };
        std::vector<Row> rows;
        rows.push_back({"QuillonConvert -a", "mixed", getc, mixedMb,
                        RunPairs(loop(mixed), convert("-a", "1", mixed), pairs, err)});
        rows.push_back({"QuillonConvert -b", "mixed", getc, mixedMb,
                        RunPairs(loop(mixed), convert("-b", "1", mixed), pairs, err)});
        rows.push_back({"QuillonConvert -a", "dense binary", getc, denseMbActual,
                        RunPairs(loop(dense), convert("-a", "1", dense), pairs, err)});
        rows.push_back({"QuillonConvert -b", "dense ASCII", getc, asciiMb,
                        RunPairs(loop(denseAscii), convert("-b", "1", denseAscii), pairs, err)});
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::string> counts = {"2"};
        if (cores > 2) counts.push_back(std::to_string(cores));
        for (const std::string& n : counts) {
            const std::string what = "QuillonConvert -j " + n;
            rows.push_back(
                {what + " -a", "dense binary", "-j 1", denseMbActual,
                 RunPairs(convert("-a", "1", dense), convert("-a", n.c_str(), dense), pairs, err)});
            rows.push_back({what + " -b", "dense ASCII", "-j 1", asciiMb,
                            RunPairs(convert("-b", "1", denseAscii),
                                     convert("-b", n.c_str(), denseAscii), pairs, err)});
        }
        bool failed = false;
        for (const Row& r : rows)
            failed = failed || r.p.failed;
        if (failed) break;
        // The getc loop's speed over every pair of the dense rows: the
        // machine's state while the goals were measured.
        std::vector<double> baseline;
        for (const double w : rows[2].p.baseWall)
            baseline.push_back(denseMbActual / w);
        for (const double w : rows[3].p.baseWall)
            baseline.push_back(asciiMb / w);
        const double baselineMbs = Median(baseline);
        // About 720 MB/s on the machine the goals were set on, when quiet;
        // well below it the loop shares its core (or the machine is slower)
        // and the ratios cannot be held against the goals.
        constexpr double kQuietBaselineMbs = 600;
        const bool quiet = baselineMbs >= kQuietBaselineMbs;
        const std::string loadAfter = LoadAverage();

        char heading[512];
        std::snprintf(heading, sizeof heading,
                      "%d pairs run back to back (baseline, then converter); %u cores; load "
                      "average %s before, %s after; getc loop on the dense logs: median %.0f MB/s "
                      "(%s)\n\n",
                      pairs, cores, loadBefore.c_str(), loadAfter.c_str(), baselineMbs,
                      quiet ? "full speed"
                            : "below 600 MB/s: a busy or slower machine, goals not judged");
        const std::string table = Table(rows);
        const double toAscii = Median(rows[2].p.ratio);
        const double toBinary = Median(rows[3].p.ratio);
        const double threadsA = Median(rows[4].p.ratio);
        const double threadsB = Median(rows[5].p.ratio);
        auto judged = [quiet](bool met) { return !quiet ? "not judged" : met ? "met" : "NOT met"; };
        char goals[512];
        std::snprintf(goals, sizeof goals,
                      "\nGoals (dense logs): to ASCII >= 50 %% of the getc loop: %.1f %% (%s); "
                      "to binary >= 75 %%: %.1f %% (%s); -j 2 >= 1.6 x the one pass: %.2f x and "
                      "%.2f x (%s)\n",
                      100 * toAscii, judged(toAscii >= 0.5), 100 * toBinary,
                      judged(toBinary >= 0.75), threadsA, threadsB,
                      judged(threadsA >= 1.6 && threadsB >= 1.6));
        const std::string text = heading + table + goals;
        std::fputs(text.c_str(), stdout);
        if (!readme.empty() && !WriteReadme(readme, text)) {
            std::fprintf(stderr, "bench_convert: no bench_convert markers in %s\n", readme.c_str());
            break;
        }
        status = 0;
    } while (false);

    unlink(mixed.c_str());
    unlink(dense.c_str());
    unlink(denseAscii.c_str());
    unlink(out.c_str());
    unlink(err.c_str());
    rmdir(dir.c_str());
    return status;
}
