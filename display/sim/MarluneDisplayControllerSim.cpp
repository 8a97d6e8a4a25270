// MarluneDisplayController on the chip model, for a development PC:
//   MarluneDisplayController-sim [--port N] [--assets DIR] [--out DIR]
//                                [--text-log FILE] [--page-log FILE] [--seconds S]
//                                [--stream FILE] [--line-log FILE] [--wire-log FILE]
//                                [--coproc-faults PERCENT] [--regid-delay READS]
//                                [--garbage-reads PERMILLE] [--fault-seed N]
//                                [--stats FILE] [--control FILE] [--every-frame]
//   MarluneDisplayController-sim --help | --version
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BuildVersion.h"
#include "DisplaySim.h"

#ifndef MARLUNE_PAGE_BITMAP_DIR
#define MARLUNE_PAGE_BITMAP_DIR ""
#endif

namespace {

const char kUsage[] =
    "usage: MarluneDisplayController-sim [--port N] [--assets DIR] [--out DIR] "
    "[--text-log FILE] [--page-log FILE] [--seconds S] [--stream FILE]\n"
    "       [--line-log FILE] [--wire-log FILE] [--coproc-faults PERCENT]\n"
    "       [--regid-delay READS] [--garbage-reads PERMILLE] [--fault-seed N]\n"
    "       [--stats FILE] [--control FILE] [--every-frame] | --help | --version\n";

// The options that take a value (all but --help and --version).
bool TakesValue(const std::string& option) {
    // Used only to word the error when an option is the last argument. The chain in main does the
    // real matching, so a new option with a value belongs in both places; otherwise, as the last
    // argument, it is reported as unknown.
    static const char* const kValueOptions[] = {
        "--port",          "--assets",      "--out",           "--text-log",   "--page-log",
        "--stream",        "--seconds",     "--line-log",      "--stats",      "--wire-log",
        "--coproc-faults", "--regid-delay", "--garbage-reads", "--fault-seed", "--control"};
    for (const char* known : kValueOptions)
        if (option == known) return true;
    return false;
}

int Usage(const char* problem) {
    std::fprintf(stderr, "MarluneDisplayController-sim: %s\n%s", problem, kUsage);
    return 2;
}

// Output paths are taken before the program changes into the assets folder.
std::string Absolute(const std::string& path) {
    // An empty path has to stay empty, because empty means that the output is not wanted.
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    // Without a working folder the path is handed back as given.
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// A whole decimal number from `low` to `high`.
bool ParseCount(const char* value, long low, long high, long* out) {
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would make a good number fail.
    errno = 0;
    const long number = std::strtol(value, &end, 10);
    // The test of *value catches an empty argument, where strtol stops at once and *end is also
    // the terminator. Trailing characters, as in "12x", leave *end at the x. *out is written only
    // on success, so callers keep their own default otherwise.
    if (*value == '\0' || *end != '\0' || errno != 0 || number < low || number > high) return false;
    *out = number;
    return true;
}

} // namespace

// Parses every argument before touching the file system, then makes the output folder, enters the
// assets folder and hands over to the simulation. Bad arguments and folder errors end with status
// 2, --help and --version with 0.
int main(int argc, char** argv) {
    DisplaySimOptions options;
    options.assetsDir = MARLUNE_PAGE_BITMAP_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            BuildVersion_Print(stdout, "MarluneDisplayController-sim");
            return 0;
        }
        // Handled before the check for a following value, so this switch may stand last on the
        // command line.
        if (arg == "--every-frame") {
            options.everyFrame = true;
            continue;
        }
        // Every option without a value has been dealt with above, so whatever is left takes the
        // next argument as it is, even one starting with dashes: "--out --port" names a folder
        // "--port". An unknown option that is not last gets as far as the final else.
        if (i + 1 >= argc)
            return Usage(
                ((TakesValue(arg) ? "missing value after " : "unknown option ") + arg).c_str());
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--port") {
            long port = std::strtol(value, &end, 10);
            // No errno check is needed: on overflow strtol returns the largest or smallest long,
            // which the range test rejects.
            if (*value == '\0' || *end != '\0' || port < 1 || port > 65535)
                return Usage("--port needs a number from 1 to 65535");
            options.port = uint16_t(port);
        } else if (arg == "--assets") {
            // Kept as given, unlike the output paths: the chdir below still runs from the starting
            // folder, so a relative path resolves correctly.
            options.assetsDir = value;
        } else if (arg == "--out") {
            options.outDir = Absolute(value);
        } else if (arg == "--text-log") {
            options.textLog = Absolute(value);
        } else if (arg == "--page-log") {
            options.pageLog = Absolute(value);
        } else if (arg == "--stream") {
            options.stream = Absolute(value);
        } else if (arg == "--seconds") {
            double seconds = std::strtod(value, &end);
            // Written as !(seconds >= 0) so that "nan", which strtod accepts, is refused too;
            // "inf" falls to the upper limit. Zero is allowed, and leaving the option out keeps
            // the negative default, which means no time limit.
            if (*value == '\0' || *end != '\0' || !(seconds >= 0) || seconds > 1e7)
                return Usage("--seconds needs a non-negative number");
            options.seconds = seconds;
        } else if (arg == "--line-log") {
            options.lineLog = Absolute(value);
        } else if (arg == "--stats") {
            options.statsFile = Absolute(value);
        } else if (arg == "--wire-log") {
            options.wireLog = Absolute(value);
        } else if (arg == "--coproc-faults") {
            long percent = 0;
            if (!ParseCount(value, 0, 100, &percent))
                return Usage("--coproc-faults needs a percentage from 0 to 100");
            options.faults.coprocessorFaultPercent = int(percent);
        } else if (arg == "--regid-delay") {
            long reads = 0;
            // The lower bound is -1 here, not 0, since -1 is a setting of its own.
            if (!ParseCount(value, -1, 1000000, &reads))
                return Usage("--regid-delay needs a read count (-1: never)");
            options.faults.regIdDelayReads = int(reads);
        } else if (arg == "--garbage-reads") {
            long permille = 0;
            if (!ParseCount(value, 0, 1000, &permille))
                return Usage("--garbage-reads needs a per-mille figure from 0 to 1000");
            options.faults.garbageReadPermille = int(permille);
        } else if (arg == "--control") {
            options.faults.controlFile = Absolute(value);
        } else if (arg == "--fault-seed") {
            long seed = 0;
            // The limit, 268435455, fits a 32-bit long as well as the uint32_t field. Seeds 0 and
            // 1 give the same run, because SimFaults_ConfigureChip replaces 0 with 1: an xorshift
            // generator started at 0 would stay there.
            if (!ParseCount(value, 0, 0xFFFFFFFL, &seed))
                return Usage("--fault-seed needs a non-negative number");
            options.faults.seed = uint32_t(seed);
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    // mkdir makes only the last folder of the path, so its parents must exist. EEXIST is accepted
    // so that a later run can use the same folder again.
    if (!options.outDir.empty() && mkdir(options.outDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot create %s\n",
                     options.outDir.c_str());
        return 2;
    }
    // Has to come after all the Absolute calls, which resolve against the folder the program was
    // started in.
    if (!options.assetsDir.empty() && chdir(options.assetsDir.c_str()) != 0) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot enter %s\n",
                     options.assetsDir.c_str());
        return 2;
    }
    DisplaySim_Run(options);
}
