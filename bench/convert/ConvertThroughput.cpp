// Converter throughput on two logs made in a temporary folder at bench time:
// a mixed log (binary frames, ASCII lines, NMEA sentences, noise) and a dense
// log (binary frames of every layout, nothing else) with its ASCII twin.
//
// Every figure comes from pairs run back to back, A B A B ...: the baseline
// (a getc loop over the same file, or the one-pass conversion for the thread
// rows) and then the converter run it is compared with, so that both see the
// same load on the machine. A row gives the median of the pairs' ratios and
// their spread (lowest and highest), the median wall and processor times,
// and the converter's peak resident size. The one-pass runs are held to the
// fastest core (a virtual machine's cores need not run equally fast). A goal
// is judged only when the machine was quiet: other work took less than 5 %
// of its cores while the pairs ran (a baseline slowed by other work flatters
// the converter); the speed-up of the threads also needs cores of even
// speed. Every run writes a new destination, as a conversion into a new
// file does.
//
//   bench_convert [--size MB] [--dense-size MB] [--pairs N] [--quiet-getc MB/s]
//                 [--readme FILE]
//       (defaults: 16 MB mixed, 100 MB dense, 5 pairs; --quiet-getc: the
//       getc loop's speed on this machine when it is quiet, below 90 % of
//       which a pair is not steady; --readme rewrites the table between the
//       bench_convert markers in FILE)
#include <fcntl.h>
#include <sched.h>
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

// Keeps the calling thread (and what it starts) on one core.
bool PinTo(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// User and system time of a resource usage, in seconds.
double ProcessorSeconds(const struct rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs a program with its standard output and error sent to the given files.
// A core given (0 and up), the program runs on that core only.
//
// The child is made with fork, not posix_spawn: posix_spawn shares the
// parent's memory until the exec (vfork), and the kernel carries the peak
// resident size of the memory an exec leaves into the new program's
// ru_maxrss, so every program would report at least this benchmark's own
// peak. After a fork only the few pages the child has copied count.
Timing RunTimed(const std::vector<std::string>& args, const char* stdoutPath,
                const char* stderrPath, int core = -1) {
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
        if (core >= 0 && !PinTo(core)) _exit(126);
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
    t.cpu = ProcessorSeconds(usage);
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
    std::vector<double> coreTime;    // the slowest time of the pair's cores (CoreTimes)
    double fastestCore = 1e9;        // the quickest time of any core around the pairs
    std::vector<double> steadyRatio; // the ratios of the pairs run on steady cores
    long maxRssKb = 0;
    bool failed = false;
};

// A goal is held against the median of at least this many steady pairs.
constexpr size_t kSteadyPairsNeeded = 3;

// Before every timed run the destination is removed and the file system
// synced, untimed: replacing the last run's output would otherwise charge
// the run with freeing it (a rename over a 230 MB file takes about 0.15 s
// here), and its freed blocks would be settled in the middle of the next run.
Timing RunFresh(const std::vector<std::string>& args, const std::string& destination,
                const std::string& err, int core) {
    unlink(destination.c_str());
    sync();
    return RunTimed(args, "/dev/null", err.c_str(), core);
}

// The time each core takes for a fixed chain of integer steps (the mean of
// three tries, so that a core slowed in bursts shows it). On a virtual
// machine a core can share its processor with other guests' work that the
// guest cannot see, and the whole machine can slow down for a while; either
// shows up here.
std::vector<double> CoreTimes() {
    constexpr int kSteps = 5000000; // about 10 ms on a quick core
    constexpr int kTries = 3;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    std::vector<double> total(static_cast<size_t>(cores), 0);
    for (int round = 0; round < kTries; ++round) {
        for (int core = 0; core < cores; ++core) {
            if (!PinTo(core)) {
                total[static_cast<size_t>(core)] = 1e9;
                continue;
            }
            const double start = Now();
            uint64_t x = static_cast<uint64_t>(round);
            for (int i = 0; i < kSteps; ++i)
                x = x * 6364136223846793005u + 1442695040888963407u;
            const double took = Now() - start;
            volatile uint64_t sink = x;
            (void)sink;
            total[static_cast<size_t>(core)] += took;
        }
    }
    sched_setaffinity(0, sizeof before, &before);
    for (double& t : total)
        t /= kTries;
    return total;
}

// Which runs of a pair are held to the fastest core: both halves of a
// one-pass pair, so that they run on the same core whatever the others do;
// only the baseline of a pair whose run uses every core.
enum class Pinning {
    kBoth,         // one-pass runs against the getc loop
    kBaselineOnly, // the one pass against a run that uses every core
};

// Every pair is framed by a measure of the cores: the pinned runs go to the
// fastest core of the moment, and the pair keeps the slowest time of the
// cores it used (that core, or every core for a run that uses them all),
// before and after it.
Pairs RunPairs(const std::vector<std::string>& base, const std::vector<std::string>& run, int pairs,
               const std::string& destination, const std::string& err, Pinning pinning) {
    Pairs p;
    for (int i = 0; i < pairs; ++i) {
        const std::vector<double> before = CoreTimes();
        const int core =
            static_cast<int>(std::min_element(before.begin(), before.end()) - before.begin());
        const Timing a = RunFresh(base, destination, err, core);
        const Timing b = RunFresh(run, destination, err, pinning == Pinning::kBoth ? core : -1);
        const std::vector<double> after = CoreTimes();
        if (a.wall <= 0 || b.wall <= 0) {
            p.failed = true;
            return p;
        }
        double slowest =
            std::max(before[static_cast<size_t>(core)], after[static_cast<size_t>(core)]);
        if (pinning == Pinning::kBaselineOnly) {
            slowest = std::max(*std::max_element(before.begin(), before.end()),
                               *std::max_element(after.begin(), after.end()));
        }
        p.fastestCore = std::min({p.fastestCore, *std::min_element(before.begin(), before.end()),
                                  *std::min_element(after.begin(), after.end())});
        p.coreTime.push_back(slowest);
        p.ratio.push_back(a.wall / b.wall);
        p.cpuRatio.push_back(a.cpu > 0 && b.cpu > 0 ? a.cpu / b.cpu : 0);
        p.baseWall.push_back(a.wall);
        p.runWall.push_back(b.wall);
        p.runCpu.push_back(b.cpu);
        p.maxRssKb = std::max(p.maxRssKb, b.maxRssKb);
    }
    return p;
}

// Steady pairs: the cores they used ran at least 90 % as fast as the
// fastest core measured anywhere in the bench, before and after the pair,
// and the pair's baseline ran at least 90 % as fast as the row's fastest
// baseline (and, for the getc loop, as fast as the quiet speed given, if
// any). The second test catches what a chain of integer steps does not
// feel: a host that slows the machine's memory and system calls for a
// while slows the getc loop more than the converter.
void MarkSteadyPairs(std::vector<Pairs*> rows, const std::vector<double>& minimumBaselineWall) {
    double fastest = 1e9;
    for (const Pairs* p : rows)
        fastest = std::min(fastest, p->fastestCore);
    for (size_t r = 0; r < rows.size(); ++r) {
        Pairs* p = rows[r];
        const double quickest = *std::min_element(p->baseWall.begin(), p->baseWall.end());
        const double limit = std::min(quickest / 0.9, minimumBaselineWall[r]);
        p->steadyRatio.clear();
        for (size_t i = 0; i < p->ratio.size(); ++i)
            if (fastest / p->coreTime[i] >= 0.9 && p->baseWall[i] <= limit)
                p->steadyRatio.push_back(p->ratio[i]);
    }
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one.empty() ? "?" : one + " / " + five;
}

// Processor time the whole machine has spent busy since it started (user,
// nice, system, interrupts and time taken by the hypervisor), in seconds;
// negative when /proc/stat cannot be read.
double MachineBusySeconds() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0,
                       steal = 0;
    in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    if (!in || cpu != "cpu") return -1;
    return static_cast<double>(user + nice + system + irq + softirq + steal) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RusageSeconds(int who) {
    struct rusage usage {};
    getrusage(who, &usage);
    return ProcessorSeconds(usage);
}

// What the machine did besides this bench and its runs: the busy time of
// every core less the bench's own and its children's, as a share of all
// the cores' time. A ratio is held against a goal only when this is small;
// a baseline slowed by other work would flatter the converter.
class OtherWork {
  public:
    OtherWork()
        : busy_(MachineBusySeconds()), self_(RusageSeconds(RUSAGE_SELF)),
          children_(RusageSeconds(RUSAGE_CHILDREN)), wall_(Now()) {}

    // Negative when it cannot be told.
    double Share(unsigned cores) const {
        const double busy = MachineBusySeconds();
        if (busy_ < 0 || busy < 0) return -1;
        const double ours =
            RusageSeconds(RUSAGE_SELF) - self_ + RusageSeconds(RUSAGE_CHILDREN) - children_;
        const double other = busy - busy_ - ours;
        return std::max(0.0, other) / ((Now() - wall_) * cores);
    }

  private:
    double busy_, self_, children_, wall_;
};

struct Row {
    std::string what, input, against;
    double mb;
    Pairs p;
};

std::string Table(const std::vector<Row>& rows) {
    std::ostringstream t;
    t << "| run | input | MB | against | median ratio | spread | steady pairs | their median | "
         "median wall s | MB/s | median cpu s | cpu ratio | peak RSS |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    char line[512];
    for (const Row& r : rows) {
        const auto lo = *std::min_element(r.p.ratio.begin(), r.p.ratio.end());
        const auto hi = *std::max_element(r.p.ratio.begin(), r.p.ratio.end());
        const double wall = Median(r.p.runWall);
        const bool speedup = r.against != "getc loop";
        const char* unit = speedup ? "x" : "%";
        const double k = speedup ? 1 : 100;
        char steady[32] = "–";
        if (!r.p.steadyRatio.empty())
            std::snprintf(steady, sizeof steady, "%.2f %s", k * Median(r.p.steadyRatio), unit);
        std::snprintf(line, sizeof line,
                      "| %s | %s | %.1f | %s | %.2f %s | %.2f – %.2f %s | %zu of %zu | %s | %.3f | "
                      "%.1f | %.3f | %.2f %s | %.1f MB |\n",
                      r.what.c_str(), r.input.c_str(), r.mb, r.against.c_str(),
                      k * Median(r.p.ratio), unit, k * lo, k * hi, unit, r.p.steadyRatio.size(),
                      r.p.ratio.size(), steady, wall, r.mb / wall, Median(r.p.runCpu),
                      k * Median(r.p.cpuRatio), unit, static_cast<double>(r.p.maxRssKb) / 1024.0);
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
    double quietBaselineMbs = 0;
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
        else if (a == "--quiet-getc" && i + 1 < argc)
            quietBaselineMbs = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_convert [--size MB] [--dense-size MB] [--pairs N] "
                                 "[--quiet-getc MB/s] [--readme FILE]\n");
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
        const OtherWork otherWork;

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
        rows.push_back(
            {"QuillonConvert -a", "mixed", getc, mixedMb,
             RunPairs(loop(mixed), convert("-a", "1", mixed), pairs, out, err, Pinning::kBoth)});
        rows.push_back(
            {"QuillonConvert -b", "mixed", getc, mixedMb,
             RunPairs(loop(mixed), convert("-b", "1", mixed), pairs, out, err, Pinning::kBoth)});
        rows.push_back(
            {"QuillonConvert -a", "dense binary", getc, denseMbActual,
             RunPairs(loop(dense), convert("-a", "1", dense), pairs, out, err, Pinning::kBoth)});
        rows.push_back({"QuillonConvert -b", "dense ASCII", getc, asciiMb,
                        RunPairs(loop(denseAscii), convert("-b", "1", denseAscii), pairs, out, err,
                                 Pinning::kBoth)});
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::string> counts = {"2"};
        if (cores > 2) counts.push_back(std::to_string(cores));
        for (const std::string& n : counts) {
            const std::string what = "QuillonConvert -j " + n;
            rows.push_back({what + " -a", "dense binary", "-j 1", denseMbActual,
                            RunPairs(convert("-a", "1", dense), convert("-a", n.c_str(), dense),
                                     pairs, out, err, Pinning::kBaselineOnly)});
            rows.push_back(
                {what + " -b", "dense ASCII", "-j 1", asciiMb,
                 RunPairs(convert("-b", "1", denseAscii), convert("-b", n.c_str(), denseAscii),
                          pairs, out, err, Pinning::kBaselineOnly)});
        }
        bool failed = false;
        for (const Row& r : rows)
            failed = failed || r.p.failed;
        if (failed) break;
        std::vector<Pairs*> all;
        std::vector<double> baselineWallLimit;
        for (Row& r : rows) {
            all.push_back(&r.p);
            const bool getcLoop = r.against == getc && quietBaselineMbs > 0;
            baselineWallLimit.push_back(getcLoop ? r.mb / (0.9 * quietBaselineMbs) : 1e9);
        }
        MarkSteadyPairs(all, baselineWallLimit);
        // The getc loop's speed over every pair of the dense rows: the
        // machine's state while the goals were measured.
        std::vector<double> baseline;
        for (const double w : rows[2].p.baseWall)
            baseline.push_back(denseMbActual / w);
        for (const double w : rows[3].p.baseWall)
            baseline.push_back(asciiMb / w);
        const double baselineMbs = Median(baseline);
        // Quiet: other work took less than 5 % of the cores while the pairs
        // ran. A goal is then held against the median of the row's steady
        // pairs, when it has enough of them. The getc loop's own speed
        // depends on the machine (about 720 MB/s where the goals were set,
        // about 440 MB/s on the development VM of December 2026), so it is
        // shown, not judged.
        const double otherShare = otherWork.Share(cores);
        const bool quiet = otherShare >= 0 && otherShare < 0.05;
        const std::string loadAfter = LoadAverage();

        char quietGetcText[96] = "";
        if (quietBaselineMbs > 0)
            std::snprintf(quietGetcText, sizeof quietGetcText,
                          " (its quiet speed here, given: %.0f MB/s)", quietBaselineMbs);
        const std::string quietGetc = quietGetcText;
        char heading[1024];
        std::snprintf(heading, sizeof heading,
                      "%d pairs run back to back (baseline, then converter; the one-pass runs "
                      "on the fastest core of the moment, the thread rows' converter on every "
                      "core; steady: the cores a pair used ran at 90 %% or more of the speed of "
                      "the fastest core seen in the bench, before and after the pair); load "
                      "average %s before, %s after; other work "
                      "on the machine during the runs: %.1f %% of its time (%s); getc loop on "
                      "the dense logs: median %.0f MB/s%s\n\n",
                      pairs, loadBefore.c_str(), loadAfter.c_str(), 100 * otherShare,
                      quiet ? "quiet" : "not quiet, or not known: goals not judged", baselineMbs,
                      quietGetc.c_str());
        const std::string table = Table(rows);
        const auto judged = [quiet](const Row& row, double goal) {
            if (!quiet || row.p.steadyRatio.size() < kSteadyPairsNeeded) return "not judged";
            return Median(row.p.steadyRatio) >= goal ? "met" : "NOT met";
        };
        const auto figure = [](const Row& row) {
            return Median(row.p.steadyRatio.size() >= kSteadyPairsNeeded ? row.p.steadyRatio
                                                                         : row.p.ratio);
        };
        char goals[512];
        std::snprintf(goals, sizeof goals,
                      "\nGoals (dense logs, median of the steady pairs): to ASCII >= 50 %% of the "
                      "getc loop: %.1f %% (%s); to binary >= 75 %%: %.1f %% (%s); -j 2 >= 1.6 x "
                      "the one pass: %.2f x (%s) and %.2f x (%s)\n",
                      100 * figure(rows[2]), judged(rows[2], 0.5), 100 * figure(rows[3]),
                      judged(rows[3], 0.75), figure(rows[4]), judged(rows[4], 1.6), figure(rows[5]),
                      judged(rows[5], 1.6));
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
