// Reading the converter's arguments, its usage text and version string.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConvertCommandLine.h"
#include "versionstrings.h"

namespace {

// The flush and rewind must come before the first fread, because the stream was just written and
// its position is at the end. The caller keeps ownership of f and closes it.
std::string readAll(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    return text;
}

// What one call of the parser produced: its return value, the settings it filled in and the full
// text of both streams.
struct Parsed {
    int status;
    ConvertSettings settings;
    std::string out;
    std::string err;
};

// Takes args by value, so adding the program name leaves the caller's table row as it was. The
// vector ends with the call, but the tests pass string literals, so a name pointer kept in
// settings can still be read from the returned copy.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "QuillonConvert");
    Parsed p{};
    // A fresh pair of files for each call keeps the text of one command line out of the next, and
    // shows which stream a message went to.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    p.status =
        ConvertCommandLine_Parse(static_cast<int>(args.size()), args.data(), &p.settings, out, err);
    p.out = readAll(out);
    p.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return p;
}

// Compared in full by two tests, so a change of wording, spacing or the version in the third line
// must be made here too. The bracketed statuses are the negative ones modulo 256: -100 + 256 =
// 156, and -300 + 512 = 212.
const char kUsage[] =
    "Usage: QuillonConvert [-a|-b|-d|-l|-t] [-s|-f] [-x] [-seek OFFSET] [-limit COUNT]\n"
    "                      [-readto LAST] [SOURCE_FILE [DESTINATION_FILE]]\n"
    "  converts Quillon Binary files to ASCII, or vice versa (v1.12#b04) TAVEN\n"
    "  -a                   convert to ASCII (default)\n"
    "  -b                   convert to binary\n"
    "  -d                   show date and time information\n"
    "  -f                   read from stdin forever\n"
    "  -g                   write ERROR stdout on error\n"
    "  -l                   list all supported messages\n"
    "  -s                   read from stdin\n"
    "  -t                   run test\n"
    "  -x                   show all bytes (not just those turned into messages)\n"
    "                         -x=show hex bytes, -x -x show actual chars\n"
    "  -z                   echo input on stdin to stderr\n"
    "  -q                   quiet: no message per bad frame, only the statistics\n"
    "  -j N                 convert with N threads (0: one per core; default: every\n"
    "                         core for a large file converted to a file)\n"
    "  -seek                seek to OFFSET in SOURCE_FILE before converting\n"
    "  -limit               convert only COUNT bytes of SOURCE_FILE\n"
    "  -readto              convert only to LAST position in SOURCE_FILE\n"
    "  SOURCE_FILE          name of input file (unless -s)\n"
    "  DESTINATION_FILE     name of output file (or stdout if absent)\n"
    "  -                    as SOURCE_FILE: stdin; as DESTINATION_FILE: stdout\n"
    "exit status (the shell sees the value modulo 256):\n"
    "  0                    success, and after -l or -t\n"
    "  -100 (156)           unknown switch\n"
    "  -101 (155)           -seek without a value (or not a number)\n"
    "  -102 (154)           -limit without a value (or not a number)\n"
    "  -103 (153)           -readto without a value (or not a number)\n"
    "  -104 (152)           -j without a count (or not a count from 0 up)\n"
    "  -200 (56)            a third plain argument\n"
    "  -300 (212)           no input name and neither -s nor -f\n"
    "  -400 (112)           the source cannot be opened, or is a directory\n"
    "  -401 (111)           a read error in the source\n"
    "                         (no statistics, no output file)\n"
    "  -402 (110)           -seek/-readto cannot be applied to the source\n"
    "  -500 (12)            the destination cannot be created or written in full\n"
    "  -501 (11)            the destination is the source file\n";

struct ErrorCase {
    std::vector<const char*> args;
    int status;
    // Only the first line of the expected error output, with its line feed; the test appends
    // kUsage.
    const char* message;
};

TEST(ConvertCommandLine, ErrorsPrintTheirMessageThenUsage) {
    // A missing value and a malformed one share a status and differ only in the message. Rejected
    // numbers include an empty string and digits with a tail, as in "12x". The last row shows that
    // neither -s nor a switch between plain arguments changes their count: c is still the third.
    const ErrorCase cases[] = {
        {{"-w"}, CONVERT_UNKNOWN_SWITCH, "Unknown switch: '-w'\n"},
        {{"-qq"}, CONVERT_UNKNOWN_SWITCH, "Unknown switch: '-qq'\n"},
        {{"-A"}, CONVERT_UNKNOWN_SWITCH, "Unknown switch: '-A'\n"},
        {{"-ab"}, CONVERT_UNKNOWN_SWITCH, "Unknown switch: '-ab'\n"}, // switches match exactly
        {{"-seek"}, CONVERT_SEEK_MISSING, "Argument missing: '-seek'\n"},
        {{"in", "-limit"}, CONVERT_LIMIT_MISSING, "Argument missing: '-limit'\n"},
        {{"-readto"}, CONVERT_READTO_MISSING, "Argument missing: '-readto'\n"},
        {{"-seek", "12x"}, CONVERT_SEEK_MISSING, "Invalid number for '-seek': '12x'\n"},
        {{"-limit", ""}, CONVERT_LIMIT_MISSING, "Invalid number for '-limit': ''\n"},
        {{"in", "-j"}, CONVERT_THREADS_MISSING, "Argument missing: '-j'\n"},
        {{"-j", "-1"}, CONVERT_THREADS_MISSING, "Invalid number for '-j': '-1'\n"},
        {{"-j", "two"}, CONVERT_THREADS_MISSING, "Invalid number for '-j': 'two'\n"},
        {{"a", "b", "c"}, CONVERT_EXCESS_ARGUMENT, "Excess argument: 'c'\n"},
        {{"-s", "a", "b", "-d", "c"}, CONVERT_EXCESS_ARGUMENT, "Excess argument: 'c'\n"},
    };
    for (const ErrorCase& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.status, c.status) << c.message;
        // Equality, not a search: nothing may stand before the message, between it and the usage,
        // or after them.
        EXPECT_EQ(p.err, std::string(c.message) + kUsage);
        EXPECT_EQ(p.out, "");
    }
}

TEST(ConvertCommandLine, SwitchesSetTheRunSettings) {
    Parsed p = parse({});
    EXPECT_EQ(p.status, CONVERT_OK);
    EXPECT_TRUE(p.settings.toAscii);
    EXPECT_FALSE(p.settings.toBinary);
    // A missing source is no parse error: the status is still CONVERT_OK and the name stays null.
    // The program itself reports it later, with -300.
    EXPECT_EQ(p.settings.sourceName, nullptr);

    p = parse({"-b", "in.log", "out.bin"});
    EXPECT_TRUE(p.settings.toBinary);
    EXPECT_FALSE(p.settings.toAscii);
    EXPECT_STREQ(p.settings.sourceName, "in.log");
    EXPECT_STREQ(p.settings.destinationName, "out.bin");

    p = parse({"-b", "-a"}); // the last direction wins
    EXPECT_TRUE(p.settings.toAscii);
    EXPECT_FALSE(p.settings.toBinary);

    // Date mode also clears toAscii, which is on by default, so neither direction is left set.
    p = parse({"-d"});
    EXPECT_TRUE(p.settings.dateMode);
    EXPECT_FALSE(p.settings.toAscii);
    EXPECT_FALSE(p.settings.toBinary);

    // -f alone has to set both forever and readStdin, since no -s is given. The noise level counts
    // the -x switches, here two.
    p = parse({"-f", "-g", "-x", "-x", "-t"});
    EXPECT_TRUE(p.settings.forever);
    EXPECT_TRUE(p.settings.readStdin);
    EXPECT_TRUE(p.settings.errorLines);
    EXPECT_TRUE(p.settings.selfTest);
    EXPECT_EQ(p.settings.noiseLevel, 2);

    // Still the settings of the previous command line, which had neither -q nor -j. The -1 marks
    // an absent -j and must stay distinct from 0, an explicit request for one thread per core.
    EXPECT_FALSE(p.settings.quiet);
    EXPECT_EQ(p.settings.threads, -1);
    p = parse({"-q", "-j", "0", "in", "out"});
    EXPECT_TRUE(p.settings.quiet);
    EXPECT_EQ(p.settings.threads, 0);
    EXPECT_FALSE(p.settings.readStdin);

    // "-" is standard input as the source, standard output as the destination.
    p = parse({"-", "-"});
    EXPECT_TRUE(p.settings.readStdin);
    EXPECT_EQ(p.settings.destinationName, nullptr);
    // The position decides what "-" means: in.log already fills the source, so the dash is the
    // destination, and readStdin must stay false.
    p = parse({"-b", "in.log", "-"});
    EXPECT_FALSE(p.settings.readStdin);
    EXPECT_STREQ(p.settings.sourceName, "in.log");
    EXPECT_EQ(p.settings.destinationName, nullptr);
    p = parse({"-", "out.bin"});
    EXPECT_TRUE(p.settings.readStdin);
    EXPECT_STREQ(p.settings.destinationName, "out.bin");

    // The word after -seek is taken as its value even though it begins with a dash; read as a
    // switch, "-100" would be unknown. 9000000000 does not fit in 32 bits, so it also checks the
    // width of readTo.
    p = parse({"-seek", "-100", "-limit", "50", "-readto", "9000000000"});
    EXPECT_EQ(p.settings.seekOffset, -100);
    EXPECT_EQ(p.settings.limit, 50);
    EXPECT_EQ(p.settings.readTo, 9000000000LL);
}

// x, y and z would be one plain argument too many, so CONVERT_OK shows that nothing after -l is
// judged.
TEST(ConvertCommandLine, ListStopsReadingAtOnce) {
    const Parsed p = parse({"-b", "-l", "-q", "x", "y", "z"});
    EXPECT_EQ(p.status, CONVERT_OK);
    EXPECT_TRUE(p.settings.listMessages);
    EXPECT_EQ(p.err, "");
}

TEST(ConvertCommandLine, EchoAnnouncedFromTheSecondZ) {
    const Parsed p = parse({"-z", "-z", "-z"});
    EXPECT_EQ(p.settings.echoLevel, 3);
    // The first -z is silent and each further one writes a line, so three give two. The lines go
    // to the output stream, not the error stream.
    EXPECT_EQ(p.out, "echo to stderr\necho to stderr\n");
}

TEST(ConvertCommandLine, UsageTextIsExact) {
    FILE* f = std::tmpfile();
    ConvertCommandLine_PrintUsage(f);
    EXPECT_EQ(readAll(f), kUsage);
    std::fclose(f);
}

struct VersionCase {
    const char* text;
    int status;
    const char* version;
};

// Checks the built-in version record first, then the same formatting on records given as text,
// then the buffer size limit.
TEST(VersionStrings, FromTheVersionRecord) {
    char buffer[32];
    ASSERT_EQ(get_version_string(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "1.12#b04");
    int major = 0, minor = 0, kind = 0, build = 0;
    EXPECT_EQ(get_version_number(&major, &minor, &kind, &build), 0);
    // Packs the four numbers into one value for a single comparison: 1 * 1000000 + 12 * 10000 + 2
    // * 100 + 4 = 1120204. Kind 2 is thus the "b" in "1.12#b04".
    EXPECT_EQ(major * 1000000 + minor * 10000 + kind * 100 + build, 1120204);
    EXPECT_NE(
        std::string(kQuillonVersionText).find("Converts Quillon messages between Binary and ASCII"),
        std::string::npos);

    // The third number picks the suffix letters: 0 gives "u", 1 "a" and 3 "rc", while kind 0 with
    // build 0 has no suffix. The minor number is padded to two digits, as is build 2 after "a",
    // but not build 7 after "u". Another tag name returns -1, and three numbers instead of four
    // return -2.
    const VersionCase cases[] = {
        {"<versionnumber>2,3,0,0</versionnumber>", 0, "2.03"},
        {"<versionnumber>2,3,0,7</versionnumber>", 0, "2.03#u7"},
        {"<versionnumber>1,5,1,2</versionnumber>", 0, "1.05#a02"},
        {"<versionnumber>1,5,3,11</versionnumber>", 0, "1.05#rc11"},
        {"<version>1,2,3,4</version>", -1, ""},
        {"<versionnumber>1,2,3</versionnumber>", -2, ""},
    };
    for (const VersionCase& c : cases) {
        // Starts as an empty string, so the failing rows compare terminated text even if the call
        // writes nothing.
        char out[32] = "";
        EXPECT_EQ(get_version_string_from(c.text, out, sizeof out), c.status) << c.text;
        EXPECT_STREQ(out, c.version) << c.text;
    }
    // "1.12#b04" needs 9 bytes.
    EXPECT_EQ(get_version_string(buffer, 8), -3);
    // Eight characters and the terminating NUL fill the nine bytes exactly, so a size equal to the
    // need must be accepted.
    EXPECT_EQ(get_version_string(buffer, 9), 0);
}

} // namespace
