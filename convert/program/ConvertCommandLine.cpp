/*
 * Turns argv into a ConvertSettings record in one pass from left to right, and prints the usage
 * text. Each argument is tried first as a switch without a value, then as a switch that takes a
 * number, then refused if it still looks like a switch, and otherwise taken as a file name.
 * Settings are stored as they are read, so after an error the record still holds what came before
 * it. An error prints its own message first, then the usage text, and its status goes back to the
 * caller.
 */
#include "ConvertCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "versionstrings.h"

namespace {

// Printed as it stands and not consulted when parsing, so a new switch needs a line here as well
// as a branch in applyFlag or a row in kValueSwitches.
const char* const kUsageOptions[] = {
    "  -a                   convert to ASCII (default)\n",
    "  -b                   convert to binary\n",
    "  -d                   show date and time information\n",
    "  -f                   read from stdin forever\n",
    "  -g                   write ERROR stdout on error\n",
    "  -l                   list all supported messages\n",
    "  -s                   read from stdin\n",
    "  -t                   run test\n",
    "  -x                   show all bytes (not just those turned into messages)\n",
    "                         -x=show hex bytes, -x -x show actual chars\n",
    "  -z                   echo input on stdin to stderr\n",
    "  -q                   quiet: no message per bad frame, only the statistics\n",
    "  -j N                 convert with N threads (0: one per core; default: every\n",
    "                         core for a large file converted to a file)\n",
    "  -seek                seek to OFFSET in SOURCE_FILE before converting\n",
    "  -limit               convert only COUNT bytes of SOURCE_FILE\n",
    "  -readto              convert only to LAST position in SOURCE_FILE\n",
    "  SOURCE_FILE          name of input file (unless -s)\n",
    "  DESTINATION_FILE     name of output file (or stdout if absent)\n",
    "  -                    as SOURCE_FILE: stdin; as DESTINATION_FILE: stdout\n",
};

// The exit statuses after the options, each with the value the shell sees.
struct UsageStatus {
    // The full value as returned; the one the shell sees is worked out when the table is printed.
    int status;
    const char* cause;
};

const UsageStatus kUsageStatuses[] = {
    {CONVERT_OK, "success, and after -l or -t"},
    {CONVERT_UNKNOWN_SWITCH, "unknown switch"},
    {CONVERT_SEEK_MISSING, "-seek without a value (or not a number)"},
    {CONVERT_LIMIT_MISSING, "-limit without a value (or not a number)"},
    {CONVERT_READTO_MISSING, "-readto without a value (or not a number)"},
    {CONVERT_THREADS_MISSING, "-j without a count (or not a count from 0 up)"},
    {CONVERT_EXCESS_ARGUMENT, "a third plain argument"},
    {CONVERT_NEED_INPUT, "no input name and neither -s nor -f"},
    {CONVERT_CANNOT_OPEN, "the source cannot be opened, or is a directory"},
    {CONVERT_CANNOT_READ, "a read error in the source\n"
                          "                         (no statistics, no output file)"},
    {CONVERT_CANNOT_SEEK, "-seek/-readto cannot be applied to the source"},
    {CONVERT_CANNOT_CREATE, "the destination cannot be created or written in full"},
    {CONVERT_OUTPUT_IS_INPUT, "the destination is the source file"},
};

// The switches that take a number, with the status of a missing value.
struct ValueSwitch {
    const char* name;
    // A pointer to member lets one loop fill whichever field the row names. The field must be an
    // int64_t because parseNumber writes straight into it.
    int64_t ConvertSettings::*target;
    // Also returned when the value is there but is not a usable number.
    int missingStatus;
};

const ValueSwitch kValueSwitches[] = {
    {"-seek", &ConvertSettings::seekOffset, CONVERT_SEEK_MISSING},
    {"-limit", &ConvertSettings::limit, CONVERT_LIMIT_MISSING},
    {"-readto", &ConvertSettings::readTo, CONVERT_READTO_MISSING},
    {"-j", &ConvertSettings::threads, CONVERT_THREADS_MISSING},
};

// The caller prints its specific message beforehand, so that it stands above the usage text.
int fail(FILE* err, int status) {
    ConvertCommandLine_PrintUsage(err);
    return status;
}

// A whole decimal number (sign allowed) that fits 64 bits.
bool parseNumber(const char* text, int64_t* value) {
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // Text without digits leaves end at text, "12k" leaves it at the k, and 9223372036854775808 is
    // one too large and gives ERANGE. In all three cases *value keeps its old content.
    if (end == text || *end != 0 || errno == ERANGE) return false;
    *value = v;
    return true;
}

// Switches without a value; false when the text is none of them.
bool applyFlag(const char* arg, ConvertSettings* s, FILE* out) {
    if (std::strcmp(arg, "-a") == 0) {
        // Setting one direction clears the other, so of -a and -b the later one wins.
        s->toAscii = true;
        s->toBinary = false;
    } else if (std::strcmp(arg, "-b") == 0) {
        s->toBinary = true;
        s->toAscii = false;
    } else if (std::strcmp(arg, "-d") == 0) {
        s->dateMode = true;
        s->toAscii = false;
        s->toBinary = false;
    } else if (std::strcmp(arg, "-f") == 0) {
        // Reading forever implies standard input, so -f works without -s.
        s->forever = true;
        s->readStdin = true;
    } else if (std::strcmp(arg, "-g") == 0) {
        s->errorLines = true;
    } else if (std::strcmp(arg, "-q") == 0) {
        s->quiet = true;
    } else if (std::strcmp(arg, "-s") == 0) {
        s->readStdin = true;
    } else if (std::strcmp(arg, "-t") == 0) {
        s->selfTest = true;
    } else if (std::strcmp(arg, "-x") == 0) {
        // Counted rather than set, because -x given twice asks for more than -x given once.
        s->noiseLevel += 1;
    } else if (std::strcmp(arg, "-z") == 0) {
        s->echoLevel += 1;
        if (s->echoLevel > 1) std::fprintf(out, "echo to stderr\n");
    } else {
        // Nothing has been changed at this point, so the caller can go on to try the argument as
        // something else.
        return false;
    }
    return true;
}

} // namespace

void ConvertCommandLine_PrintUsage(FILE* err) {
    char version[32] = "?";
    get_version_string(version, sizeof version);
    std::fprintf(
        err, "Usage: QuillonConvert [-a|-b|-d|-l|-t] [-s|-f] [-x] [-seek OFFSET] [-limit COUNT]\n"
             "                      [-readto LAST] [SOURCE_FILE [DESTINATION_FILE]]\n");
    std::fprintf(err, "  converts Quillon Binary files to ASCII, or vice versa (v%s)%s\n", version,
                 " TAVEN");
    for (const char* line : kUsageOptions)
        std::fputs(line, err);
    std::fputs("exit status (the shell sees the value modulo 256):\n", err);
    for (const UsageStatus& s : kUsageStatuses) {
        char status[24];
        if (s.status == CONVERT_OK) {
            std::snprintf(status, sizeof status, "%d", s.status);
        } else {
            // The low eight bits are what a shell receives: a status of -1 would print as "-1
            // (255)".
            std::snprintf(status, sizeof status, "%d (%d)", s.status, s.status & 0xFF);
        }
        std::fprintf(err, "  %-20s %s\n", status, s.cause);
    }
}

// File names are kept as pointers into argv, so the argument strings must outlive the settings.
// Fields that no argument mentions keep what the caller put there, and a missing input name is not
// reported here.
int ConvertCommandLine_Parse(int argc, const char* const* argv, ConvertSettings* s, FILE* out,
                             FILE* err) {
    int plainArguments = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-l") == 0) {
            // Arguments before -l have taken effect; those after it are not even checked, so a
            // wrong one there causes no error.
            s->listMessages = true;
            return CONVERT_OK;
        }
        // Flags are compared as whole words, so joined letters such as "-bq" match none and end as
        // an unknown switch.
        if (applyFlag(arg, s, out)) continue;

        const ValueSwitch* valueSwitch = nullptr;
        for (const ValueSwitch& v : kValueSwitches) {
            if (std::strcmp(arg, v.name) == 0) valueSwitch = &v;
        }
        if (valueSwitch != nullptr) {
            if (i + 1 >= argc) {
                std::fprintf(err, "Argument missing: '%s'\n", valueSwitch->name);
                return fail(err, valueSwitch->missingStatus);
            }
            // The next argument is taken as the value whatever it looks like: "-seek -5" stores
            // -5, while "-limit -b" is an invalid number and does not select binary.
            ++i;
            // Only the thread count has a lower bound here. 0 passes, as it stands for one thread
            // per core, and the test runs after parseNumber has filled the field.
            if (!parseNumber(argv[i], &(s->*(valueSwitch->target))) ||
                (valueSwitch->target == &ConvertSettings::threads && s->threads < 0)) {
                std::fprintf(err, "Invalid number for '%s': '%s'\n", valueSwitch->name, argv[i]);
                return fail(err, valueSwitch->missingStatus);
            }
            continue;
        }

        // A lone "-" gets past this test because it names a standard stream, and an empty argument
        // counts as a file name.
        if (arg[0] == '-' && arg[1] != 0) {
            std::fprintf(err, "Unknown switch: '%s'\n", arg);
            return fail(err, CONVERT_UNKNOWN_SWITCH);
        }
        if (plainArguments == 0) {
            s->sourceName = arg;
        } else if (plainArguments == 1) {
            s->destinationName = arg;
        } else {
            std::fprintf(err, "Excess argument: '%s'\n", arg);
            return fail(err, CONVERT_EXCESS_ARGUMENT);
        }
        ++plainArguments;
    }
    // "-" names the standard streams.
    if (s->sourceName != nullptr && std::strcmp(s->sourceName, "-") == 0) s->readStdin = true;
    // Null is the name ConvertOutput_Open takes as standard output, so "-" and an absent
    // destination come to the same.
    if (s->destinationName != nullptr && std::strcmp(s->destinationName, "-") == 0)
        s->destinationName = nullptr;
    return CONVERT_OK;
}
