// Runs the built QuillonConvert program: exit statuses, the three output
// streams, byte ranges, date mode, noise display and the conversions.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonSelfTestSamples.h"
#include "cBscTo.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

class ConvertProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillon-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string file(const std::string& name, const std::string& data) const {
        writeFile(path(name), data);
        return path(name);
    }

    // Runs the program with args (shell words) and stdin from a file.
    Result run(const std::string& args, const std::string& input = "/dev/null",
               const std::string& prefix = "") {
        const std::string command = prefix + std::string(MARLUNE_TEST_LAUNCHER) + " " +
                                    QUILLON_CONVERT_EXE + " " + args + " <" + input + " >" +
                                    path("stdout") + " 2>" + path("stderr");
        const int rc = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = readFile(path("stdout"));
        r.err = readFile(path("stderr"));
        return r;
    }

    std::string dir_;
};

std::string bestposFrame() {
    return std::string(reinterpret_cast<const char*>(kQuillonSelfTestBestposFrame),
                       kQuillonSelfTestBestposFrameLength);
}

// The BESTPOS frame with another time, CRC renewed.
std::string bestposAt(uint16_t week, uint32_t milliseconds) {
    std::string f = bestposFrame();
    uint8_t* p = reinterpret_cast<uint8_t*>(&f[0]);
    UshortToBytes(week, p + kQhWeek);
    UlongToBytes(milliseconds, p + kQhMilliseconds);
    UlongToBytes(__C_QuillonCalcChecksumBin(p, f.size() - 4), p + f.size() - 4);
    return f;
}

std::string toAscii(const std::string& frame) {
    static char text[kQuillonBufferSize];
    uint32_t errors = 0;
    const int n = QuillonBinaryToAscii(reinterpret_cast<const uint8_t*>(frame.data()),
                                       static_cast<int>(frame.size()), text, sizeof text, &errors);
    EXPECT_GT(n, 0);
    return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

std::string toBinary(const std::string& line) {
    static uint8_t binary[kQuillonBufferSize];
    uint32_t errors = 0;
    const int n = QuillonAsciiToBinary(line.c_str(), binary, sizeof binary, &errors);
    EXPECT_GT(n, 0);
    return std::string(reinterpret_cast<const char*>(binary), static_cast<size_t>(n > 0 ? n : 0));
}

std::string brokenCrc(std::string frame) {
    frame[frame.size() - 1] = static_cast<char>(frame.back() ^ 0x5A);
    return frame;
}

const std::string kLine = kQuillonSelfTestBestposLine;
const std::string kSentence = "$GPXTE,A,A,0.67,L,N*6F";

// 1000 letters, none of which starts a frame; byte i is letterAt(i).
std::string letters(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

TEST_F(ConvertProgram, ExitStatusesAndMessages) {
    const std::string good = file("good.log", kLine + "\r\n");
    struct Case {
        std::string args;
        int status; // the entry's status modulo 256
        std::string message;
    } cases[] = {
        {"", -300 & 0xFF, "Need input file name\n"},
        {"-w", -100 & 0xFF, "Unknown switch: '-w'\n"},
        {good + " -seek", -101 & 0xFF, "Argument missing: '-seek'\n"},
        {"-limit", -102 & 0xFF, "Argument missing: '-limit'\n"},
        {"-readto", -103 & 0xFF, "Argument missing: '-readto'\n"},
        {"a b c", -200 & 0xFF, "Excess argument: 'c'\n"},
        {path("missing.log"), -400 & 0xFF, "Could not open '" + path("missing.log") + "'\n"},
        {good + " " + path("no/such/dir/out"), -500 & 0xFF,
         "Could not create '" + path("no/such/dir/out") + "'\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        const bool usage = c.status != (-400 & 0xFF) && c.status != (-500 & 0xFF);
        EXPECT_EQ(r.err.find("Usage: QuillonConvert") != std::string::npos, usage) << c.args;
        // The usage ends with the table of statuses.
        const std::string lastStatus =
            "  -501 (11)            the destination is the source file\n";
        EXPECT_EQ(
            r.err.size() >= lastStatus.size() &&
                r.err.compare(r.err.size() - lastStatus.size(), lastStatus.size(), lastStatus) == 0,
            usage)
            << c.args;
    }
}

TEST_F(ConvertProgram, ListsEverySupportedMessage) {
    const Result r = run("-l -q extra");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(lines.front(), "ALMANAC (73)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RXSTATUSEVENT (94)"), lines.end());
    EXPECT_EQ(lines[74], "PORTSTATS (72)");
    EXPECT_EQ(lines.back(), "Total messages = 75");
}

TEST_F(ConvertProgram, SelfTestRunsCleanAndExitsZero) {
    const Result r = run("-t");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("*** Binary conversion error ***"), std::string::npos);
    EXPECT_EQ(r.out.find("*** Ascii conversion error ***"), std::string::npos);
    EXPECT_EQ(r.out.find(" different:"), std::string::npos);
    EXPECT_NE(r.out.find("Discarded characters = 11\n"), std::string::npos);
    size_t found = 0;
    for (size_t at = r.out.find("\nFound ASCII length "); at != std::string::npos;
         at = r.out.find("\nFound ASCII length ", at + 1)) {
        ++found;
    }
    EXPECT_EQ(found, 75u);
}

// -x -x writes every unframed byte raw, which shows exactly which bytes of
// the source were processed.
TEST_F(ConvertProgram, SeekLimitAndReadtoSelectTheBytes) {
    const std::string data = letters(1000);
    const std::string src = file("letters", data);
    struct Case {
        std::string args;
        size_t from, count;
    } cases[] = {
        {"", 0, 1000},
        {"-seek 100 -limit 50", 100, 50},
        {"-seek 100 -readto -100", 100, 800},
        {"-seek -10", 990, 10},
        {"-readto 300", 0, 300},
        {"-limit 30 -readto 300", 0, 30}, // a limit wins over -readto
        {"-seek 990 -limit 50", 990, 10},
        {"-seek 500 -readto 100", 500, 0}, // nothing lies between
        {"-seek 2000", 1000, 0},
        {"-seek -5000", 0, 1000},
    };
    for (const auto& c : cases) {
        const Result r = run("-x -x " + c.args + " " + src);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.out, data.substr(c.from, c.count)) << c.args;
        EXPECT_NE(r.err.find("Total discarded characters = " + std::to_string(c.count) + "\n"),
                  std::string::npos)
            << c.args << "\n"
            << r.err;
    }
}

TEST_F(ConvertProgram, LimitAppliesToStandardInput) {
    const std::string src = file("letters", letters(200));
    const Result r = run("-s -x -x -limit 20", src);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, letters(20));
}

TEST_F(ConvertProgram, DateModeReportsFirstAndLastTime) {
    // Binary and ASCII frames mixed; the last one two minutes after the first.
    const std::string log = bestposAt(2100, 262861500) + toAscii(bestposAt(2100, 262921500)) +
                            kSentence + "\r\n" + bestposAt(2100, 262981500);
    const Result r = run("-d " + file("times.log", log));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kSentence + "\r\n" +
                         "From week=2100 seconds=262861.500 -> 2020-04-08 01:01:01.500\n"
                         "To   week=2100 seconds=262981.500 -> 2020-04-08 01:03:01.500\n"
                         "Time difference = 120.000 seconds\n"
                         "                = 2.000 minutes\n"
                         "                = 0.033 hours\n"
                         "                = 0.001 days\n");
    EXPECT_EQ(r.err, "Total discarded characters = 0\nTotal message count = 3\n");
}

TEST_F(ConvertProgram, BadBinaryChecksumWithErrorLines) {
    const std::string log = file("bad.log", bestposFrame() + brokenCrc(bestposFrame()));
    Result r = run("-g " + log);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, toAscii(bestposFrame()) + "ERROR\n");
    EXPECT_EQ(r.err, "Checksum failure converting binary message no 42\n"
                     "  Byte count = 208, Frame count = 2, Message count = 1\n"
                     "Errors = 1\n"
                     "Total checksum errors  = 1\n"
                     "      unknown bytes    = 104\n"
                     "      unknown messages = 0\n"
                     "Total discarded characters = 0\n"
                     "Total message count = 1\n");
    r = run(log);
    EXPECT_EQ(r.out, toAscii(bestposFrame()));
}

TEST_F(ConvertProgram, BadAsciiChecksumIsCountedAndShownAsNoise) {
    std::string bad = kLine;
    bad[bad.size() - 1] = bad.back() == '0' ? '1' : '0';
    const Result r = run("-x -x " + file("bad.log", bad + "\r\n"));
    EXPECT_EQ(r.out, bad); // the line's bytes as noise; not its CR LF
    EXPECT_EQ(r.err.substr(0, 50),
              ("Checksum failure converting ASCII message '" + bad).substr(0, 50));
    EXPECT_NE(r.err.find("'\n  Byte count = " + std::to_string(bad.size() + 1) +
                         ", Frame count = 1, Message count = 0\n"),
              std::string::npos);
    EXPECT_NE(r.err.find("unknown bytes    = " + std::to_string(bad.size()) + "\n"),
              std::string::npos);
}

// A long-header frame with a good CRC whose id has no layout.
std::string unknownIdFrame() {
    std::string f = bestposFrame();
    uint8_t* p = reinterpret_cast<uint8_t*>(&f[0]);
    UshortToBytes(9999, p + kQhMessageId);
    UlongToBytes(__C_QuillonCalcChecksumBin(p, f.size() - 4), p + f.size() - 4);
    return f;
}

// BESTPOS with a solution status no table knows (body offset 0).
std::string unknownEnumFrame() {
    std::string f = bestposFrame();
    uint8_t* p = reinterpret_cast<uint8_t*>(&f[0]);
    UlongToBytes(999, p + kQuillonLongHeaderSize);
    UlongToBytes(__C_QuillonCalcChecksumBin(p, f.size() - 4), p + f.size() - 4);
    return f;
}

// An ASCII line with a correct CRC that names no known message.
std::string unknownNameLine() {
    std::string line = kLine;
    line.replace(1, 7, "FOOBARX");
    line = line.substr(0, line.find('*')) + "*xxxxxxxx";
    __C_QuillonCorrectChecksumA(&line[0]);
    EXPECT_EQ(__C_QuillonChecksumAOk(line.c_str()), 1);
    return line;
}

TEST_F(ConvertProgram, BinaryFramesThatFailToConvert) {
    const Result r = run("-g " + file("fail.log", unknownIdFrame() + unknownEnumFrame()));
    EXPECT_EQ(r.status, 0);
    // The unknown id writes nothing; the unknown value is written as "?999?".
    const std::string enumText = toAscii(unknownEnumFrame());
    EXPECT_NE(enumText.find(";?999?,"), std::string::npos);
    EXPECT_EQ(r.out, "ERROR\n" + enumText + "ERROR\n");
    EXPECT_EQ(r.err.substr(0, r.err.find("Errors = ")), "Could not convert message 9999\n"
                                                        "Errors converting message 42\n");
    EXPECT_NE(r.err.find("      unknown messages = 1\n"), std::string::npos);
    EXPECT_NE(r.err.find("Total message count = 2\n"), std::string::npos);
}

TEST_F(ConvertProgram, AsciiLinesThatFailToConvert) {
    const std::string line = unknownNameLine();
    const std::string log = file("fail.log", line + "\r\n" + kLine + "\r\n");
    for (const char* mode : {"-b", "-d"}) {
        const Result r = run(std::string(mode) + " " + log + " " + path("out"));
        EXPECT_EQ(r.status, 0) << mode;
        EXPECT_NE(r.err.find("Could not convert message '" + line + "'\n"), std::string::npos)
            << mode << r.err;
        EXPECT_NE(r.err.find("Error converting message '" + line + "'\n"), std::string::npos)
            << mode << r.err;
        EXPECT_NE(r.err.find("      unknown messages = 1\n"), std::string::npos) << mode;
        EXPECT_NE(r.err.find("Total message count = 2\n"), std::string::npos) << mode;
    }
    EXPECT_EQ(readFile(path("out")).substr(0, 5), "From "); // -d ran last
    // Copied as it is when converting to ASCII: its CRC is right.
    EXPECT_EQ(run(log).out, line + "\r\n" + kLine + "\r\n");
}

TEST_F(ConvertProgram, AsciiLinesGetCrLfWhateverEndedThem) {
    const std::string log =
        kLine + "\n" + kLine + std::string(1, '\0') + kLine + "\r\n" + kLine + "\r";
    const Result r = run(file("lines.log", log));
    EXPECT_EQ(r.out, kLine + "\r\n" + kLine + "\r\n" + kLine + "\r\n" + kLine + "\r\n");
    EXPECT_EQ(r.err, "Total discarded characters = 0\nTotal message count = 4\n");
}

TEST_F(ConvertProgram, ToBinaryCopiesFramesAndGoesOnAfterFailures) {
    const std::string second = kQuillonSelfTestSamples[3].line;
    const std::string log = bestposFrame() + brokenCrc(bestposFrame()) + kLine + "\r\n" +
                            kSentence + "\r\n" + second + "\r\n";
    const Result r = run("-b " + file("mixed.log", log) + " " + path("out.bin"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(path("out.bin")),
              bestposFrame() + toBinary(kLine) + kSentence + "\r\n" + toBinary(second));
    EXPECT_NE(r.err.find("Total message count = 3\n"), std::string::npos);
}

TEST_F(ConvertProgram, NoiseOnlyFileCountsEveryByteButCrLfLineFeeds) {
    const std::string noise = std::string("abc\r\ndef\n\n\x01\x02\xff\r\n", 15);
    const Result r = run(file("noise", noise));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Total discarded characters = 13\nTotal message count = 0\n");
}

TEST_F(ConvertProgram, NoiseDisplayLevels) {
    const std::string src = file("noise", std::string("A~\x01 }", 5));
    EXPECT_EQ(run("-x " + src).out, "<0x41,A><0x7e,?><0x01,?><0x20, ><0x7d,}>");
    EXPECT_EQ(run("-x -x -x " + src).out, "");
    // Converting to binary shows no noise: the output may be binary.
    EXPECT_EQ(run("-x -b " + src + " " + path("o")).out, "");
    EXPECT_EQ(run("-x -d " + src).out.find("<0x"), std::string::npos);
}

TEST_F(ConvertProgram, NmeaSentencesPassInEveryMode) {
    const std::string log =
        file("nmea.log", "xx" + kSentence + "\r\n" + kLine + "\r\n" + "$GPXTE,bad*00\r\n");
    EXPECT_EQ(run(log).out, kSentence + "\r\n" + kLine + "\r\n");
    EXPECT_EQ(run("-b " + log).out, kSentence + "\r\n" + toBinary(kLine));
    EXPECT_EQ(run("-d " + log).out.substr(0, kSentence.size() + 2), kSentence + "\r\n");
    // An LF-only sentence comes out with CR LF as well.
    EXPECT_EQ(run(file("lf.log", kSentence + "\n")).out, kSentence + "\r\n");
}

// A PASSCOM frame carrying an NMEA sentence: the sentence belongs to the
// frame and must not be copied out on its own.
TEST_F(ConvertProgram, SentenceInsideALogFrameIsNotCopied) {
    const std::string data = kSentence + "\r\n";
    std::string frame = bestposFrame().substr(0, kQuillonLongHeaderSize);
    uint8_t* h = reinterpret_cast<uint8_t*>(&frame[0]);
    UshortToBytes(233, h + kQhMessageId); // PASSCOM1
    UshortToBytes(static_cast<uint16_t>(4 + data.size()), h + kQhMessageLength);
    uint8_t count[4];
    UlongToBytes(static_cast<uint32_t>(data.size()), count);
    frame += std::string(reinterpret_cast<const char*>(count), 4) + data;
    uint8_t crc[4];
    UlongToBytes(__C_QuillonCalcChecksumBin(frame.data(), frame.size()), crc);
    frame += std::string(reinterpret_cast<const char*>(crc), 4);

    const std::string log = file("passcom.log", frame);
    EXPECT_EQ(run("-b " + log).out, frame);
    const std::string ascii = run(log).out;
    EXPECT_EQ(ascii, toAscii(frame));
    EXPECT_EQ(run(file("passcom.txt", ascii)).out, ascii);
}

TEST_F(ConvertProgram, UnwritableOutputIsAnError) {
    const Result r = run(file("good.log", kLine + "\r\n") + " /dev/full");
    EXPECT_EQ(r.status, -500 & 0xFF);
    EXPECT_NE(r.err.find("Could not write '/dev/full'\n"), std::string::npos);
}

// The files in the test folder but the program's own stdout and stderr: a
// failed or refused run must leave no temporary file behind.
std::vector<std::string> folderFiles(const std::string& dir) {
    std::vector<std::string> names;
    FILE* list = popen(("ls -A '" + dir + "'").c_str(), "r");
    char line[512];
    while (list != nullptr && std::fgets(line, sizeof line, list) != nullptr) {
        std::string name(line);
        name.pop_back();
        if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    if (list != nullptr) pclose(list);
    std::sort(names.begin(), names.end());
    return names;
}

// Writing the output over the input would empty it before a byte is read.
TEST_F(ConvertProgram, OutputThatIsTheInputIsRefused) {
    const std::string log = kLine + "\r\n" + bestposFrame();
    const std::string src = file("same.log", log);
    ASSERT_EQ(std::system(("ln -s same.log '" + path("soft.log") + "' && ln '" + src + "' '" +
                           path("hard.log") + "'")
                              .c_str()),
              0);
    struct Case {
        std::string args, input, message;
    } cases[] = {
        {src + " " + src, "/dev/null", "'" + src + "'"},
        {src + " " + dir_ + "/./same.log", "/dev/null", "'" + dir_ + "/./same.log'"},
        {src + " " + path("soft.log"), "/dev/null", "'" + path("soft.log") + "'"},
        {"-b " + src + " " + path("hard.log"), "/dev/null", "'" + path("hard.log") + "'"},
        {"-s unused " + src, src, "'" + src + "'"}, // standard input is the file
    };
    for (const auto& c : cases) {
        const Result r = run(c.args, c.input);
        EXPECT_EQ(r.status, -501 & 0xFF) << c.args;
        EXPECT_EQ(r.err, "Will not write " + c.message + ": it is the input file\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_TRUE(readFile(src) == log) << c.args;
    }
    // Standard output appending to the input would feed the output back in.
    const std::string command = std::string(MARLUNE_TEST_LAUNCHER) + " " + QUILLON_CONVERT_EXE +
                                " " + src + " >>" + src + " 2>" + path("stderr");
    const int rc = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, -501 & 0xFF);
    EXPECT_EQ(readFile(path("stderr")), "Will not write standard output: it is the input file\n");
    EXPECT_TRUE(readFile(src) == log);
    EXPECT_EQ(folderFiles(dir_), (std::vector<std::string>{"hard.log", "same.log", "soft.log"}));
}

// A source that cannot be read, or read only in part, or positioned as
// asked, ends with a message and its own status; a destination that was
// there keeps its contents and nothing else is left behind.
TEST_F(ConvertProgram, UnreadableOrUnpositionableSourceLeavesNoResult) {
    const std::string src = file("good.log", kLine + "\r\n" + letters(1000));
    const std::string folder = path("folder");
    const std::string fifo = path("fifo");
    ASSERT_EQ(std::system(("mkdir '" + folder + "' && mkfifo '" + fifo + "'").c_str()), 0);
    const std::string out = path("out");
    // A file system that takes the largest offset leaves LAST before the
    // start; one that refuses it fails the seek.
    std::string overflow;
    {
        const int fd = open(src.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        errno = 0;
        const bool seeks = lseek(fd, static_cast<off_t>(INT64_MAX), SEEK_SET) != -1;
        overflow =
            seeks ? "Could not read to -9223372036854775807 in '" + src + "': before its start\n"
                  : "Could not seek to 9223372036854775807 in '" + src +
                        "': " + std::strerror(errno) + "\n";
        close(fd);
    }
    struct Case {
        std::string args, input, prefix;
        int status;
        std::string message;
    } cases[] = {
        {folder + " " + out, "/dev/null", "", -400 & 0xFF,
         "Could not open '" + folder + "': it is a directory\n"},
        {"-s " + out, folder, "", -401 & 0xFF, "Could not read 'stdin': Is a directory\n"},
        {"-seek 9223372036854775807 -readto -9223372036854775807 " + src + " " + out, "/dev/null",
         "", -402 & 0xFF, overflow},
        {"-readto -2000 " + src + " " + out, "/dev/null", "", -402 & 0xFF,
         "Could not read to -2000 in '" + src + "': before its start\n"},
        // A FIFO cannot be positioned; its writer gives up once the reader goes.
        {"-seek 10 " + fifo + " " + out, "/dev/null",
         "(cat " + src + " >" + fifo + " 2>/dev/null &); ", -402 & 0xFF,
         "ftell: Illegal seek\nCould not seek to 10 in '" + fifo + "': Illegal seek\n"},
        {"-seek -10 " + fifo + " " + out, "/dev/null",
         "(cat " + src + " >" + fifo + " 2>/dev/null &); ", -402 & 0xFF,
         "ftell: Illegal seek\nCould not find the size of '" + fifo + "': Illegal seek\n"},
    };
    for (const auto& c : cases) {
        writeFile(out, "earlier output\n");
        const Result r = run(c.args, c.input, c.prefix);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args; // no statistics either
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(readFile(out), "earlier output\n") << c.args;
        EXPECT_EQ(folderFiles(dir_),
                  (std::vector<std::string>{"fifo", "folder", "good.log", "out"}))
            << c.args;
    }
}

// A source that cannot be positioned (a FIFO) converts as the file would
// when no position is asked for; its size is still looked up, and the
// failed lookup is reported first.
TEST_F(ConvertProgram, FifoWithoutPositionConvertsAsTheFile) {
    const std::string src = file("good.log", kLine + "\r\n" + letters(300) + bestposFrame());
    const std::string fifo = path("fifo");
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    for (const std::string options : {"", "-b ", "-limit 100 ", "-j 2 "}) {
        const Result fromFile = run(options + src + " " + path("file.out"));
        const Result fromFifo = run(options + fifo + " " + path("fifo.out"), "/dev/null",
                                    "(cat " + src + " >" + fifo + " &); ");
        ASSERT_EQ(fromFile.status, 0) << options;
        EXPECT_EQ(fromFifo.status, 0) << options;
        EXPECT_EQ(fromFifo.err, "ftell: Illegal seek\n" + fromFile.err) << options;
        EXPECT_TRUE(readFile(path("fifo.out")) == readFile(path("file.out"))) << options;
    }
}

// A read error in the middle of a file ends the one pass and the threaded
// run alike: one line naming the source, no statistics, and the
// destination as it was.  strace makes the error: a clean run counts the
// reads of the source (by every thread: each reads pieces in turn), and the
// next run fails the source's reads from a quarter of that count on (strace
// may count per thread; either way a read fails before the end).
TEST_F(ConvertProgram, ReadErrorInTheMiddleEndsEveryRunAlike) {
    if (std::string(MARLUNE_TEST_LAUNCHER) != "") GTEST_SKIP() << "strace would trace the emulator";
    if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no strace, or tracing is not allowed here";
    std::string log;
    while (log.size() < (size_t{2} << 20))
        log += kLine + "\r\n" + bestposFrame() + kSentence + "\r\n";
    const std::string src = file("big.log", log);
    const std::string out = path("out");
    // The leak checker cannot stop a traced process.
    const std::string strace = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                               "strace -f -qq -P '" +
                               src + "' -e trace=read ";
    for (const std::string threads : {"-j 1", "-j 2", "-j 3"}) {
        const std::string args = "-q " + threads + " " + src + " " + out;
        const Result clean = run(args, "/dev/null", strace + "-o " + path("trace") + " ");
        ASSERT_EQ(clean.status, 0) << threads << "\n" << clean.err;
        size_t reads = 0;
        std::istringstream trace(readFile(path("trace")));
        for (std::string line; std::getline(trace, line);)
            if (line.find("read(") != std::string::npos) ++reads;
        ASSERT_GE(reads, 8u) << threads; // several reads of the source
        std::remove(path("trace").c_str());

        writeFile(out, "earlier output\n");
        const Result r = run(args, "/dev/null",
                             strace + "-o /dev/null -e inject=read:error=EIO:when=" +
                                 std::to_string(reads / 4 + 1) + "+ ");
        EXPECT_EQ(r.status, -401 & 0xFF) << threads;
        EXPECT_EQ(r.err, "Could not read '" + src + "': Input/output error\n") << threads;
        EXPECT_EQ(r.out, "") << threads;
        EXPECT_TRUE(readFile(out) == "earlier output\n") << threads; // not printed: long
        EXPECT_EQ(folderFiles(dir_), (std::vector<std::string>{"big.log", "out"})) << threads;
    }
}

// A destination is replaced only by a finished conversion: its permissions
// stay, and a link to it stays a link.
TEST_F(ConvertProgram, DestinationIsReplacedWhenTheRunSucceeds) {
    const std::string src = file("good.log", kLine + "\r\n");
    const std::string out = file("out.bin", "earlier output\n");
    ASSERT_EQ(
        std::system(("chmod 640 '" + out + "' && ln -s out.bin '" + path("link") + "'").c_str()),
        0);
    EXPECT_EQ(run("-b " + src + " " + path("link")).status, 0);
    EXPECT_EQ(readFile(out), toBinary(kLine));
    struct stat st {};
    ASSERT_EQ(lstat(path("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folderFiles(dir_), (std::vector<std::string>{"good.log", "link", "out.bin"}));
}

TEST_F(ConvertProgram, ForeverModeCopiesAndEchoes) {
    // Forever mode only ends when stopped; timeout stops it.
    const std::string src = file("in.log", kLine + "\r\n");
    const Result r = run("-f -z -z", src, "timeout 1 ");
    EXPECT_EQ(r.status, 124);
    EXPECT_EQ(r.out, "echo to stderr\n" + kLine + "\r\n");
    EXPECT_EQ(r.err, kLine + "\r\n");
}

TEST_F(ConvertProgram, DashIsTheStandardStreams) {
    const std::string log = kLine + "\r\n" + bestposFrame();
    const std::string src = file("in.log", log);
    const std::string ascii = kLine + "\r\n" + toAscii(bestposFrame());
    Result r = run("- " + path("out.txt"), src);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(path("out.txt")), ascii);
    r = run(src + " -");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ascii);
    r = run("-b - -", src);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, toBinary(kLine) + bestposFrame());
    EXPECT_EQ(r.err, "Total discarded characters = 0\nTotal message count = 2\n");
    // A file really named "-" is still reachable by another path.
    r = run(file("-", log) + " " + path("out2.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(path("out2.txt")), ascii);
}

TEST_F(ConvertProgram, QuietKeepsOnlyTheStatistics) {
    const std::string log =
        file("bad.log", bestposFrame() + brokenCrc(bestposFrame()) + unknownIdFrame());
    const Result loud = run("-g " + log);
    const Result quiet = run("-q -g " + log);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, loud.out); // -g's ERROR lines stay: they were asked for
    const std::string statistics = loud.err.substr(loud.err.find("Errors = "));
    EXPECT_EQ(quiet.err, statistics);
    EXPECT_NE(loud.err, statistics);
}

// A log of every layout in both forms, with bad frames and noise, a
// megabyte: several pieces for the threads.
std::string denseLog() {
    std::string log;
    int i = 0;
    while (log.size() < 1u << 20) {
        for (const QuillonSelfTestSample* s = kQuillonSelfTestSamples; s->line != nullptr; ++s) {
            const std::string frame = toBinary(s->line);
            log += frame;
            if (++i % 50 == 0) log += brokenCrc(frame) + "noise\r\n" + s->line + "\r\n";
        }
    }
    return log;
}

TEST_F(ConvertProgram, ThreadsGiveTheOnePassOutputAndStatistics) {
    const std::string dense = file("dense.log", denseLog());
    ASSERT_EQ(run(dense + " " + path("dense.txt")).status, 0);
    const std::string ascii = path("dense.txt");
    struct Case {
        std::string args;
    } cases[] = {
        {"-a " + dense},
        {"-b " + ascii},
        {"-a -g -x " + dense},
        {"-b -q " + dense},
    };
    for (const auto& c : cases) {
        const Result one = run("-j 1 " + c.args + " " + path("one"));
        ASSERT_EQ(one.status, 0) << c.args;
        EXPECT_NE(one.err.find("Total message count = "), std::string::npos) << c.args;
        const std::string expected = readFile(path("one"));
        for (const char* threads : {"-j 2 ", "-j 5 ", ""}) {
            const Result r = run(threads + c.args + " " + path("many"));
            EXPECT_EQ(r.status, 0) << threads << c.args;
            EXPECT_TRUE(readFile(path("many")) == expected) << threads << c.args;
            EXPECT_EQ(r.out, one.out) << threads << c.args;
            EXPECT_EQ(r.err, one.err) << threads << c.args;
        }
        // To standard output, ERROR lines and noise among the frames.
        const Result toStdout = run("-j 1 " + c.args);
        const Result threaded = run("-j 2 " + c.args);
        EXPECT_TRUE(threaded.out == toStdout.out) << c.args;
        EXPECT_EQ(threaded.err, toStdout.err) << c.args;
    }
    // Modes that depend on the bytes before keep one pass, -j or not.
    EXPECT_EQ(run("-j 2 -d " + dense).out, run("-d " + dense).out);
    EXPECT_EQ(run("-j 2 -seek 1000 -limit 500000 " + dense).out,
              run("-seek 1000 -limit 500000 " + dense).out);
}

// The progress line shows on a terminal only.
TEST_F(ConvertProgram, ProgressOnlyOnATerminal) {
    const std::string src = file("dense.log", denseLog());
    const Result plain = run(src + " " + path("out"));
    EXPECT_EQ(plain.err.find("MB/s"), std::string::npos);
    EXPECT_EQ(plain.err.find('\033'), std::string::npos);
    if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
    // script(1) gives the program a pseudo-terminal; standard output stays a file.
    const std::string command = std::string(MARLUNE_TEST_LAUNCHER) + " " + QUILLON_CONVERT_EXE +
                                " " + src + " " + path("tty-out") + " >" + path("stdout");
    const int rc = std::system(
        ("script -qfec '" + command + "' " + path("typescript") + " </dev/null >/dev/null 2>&1")
            .c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0);
    const std::string terminal = readFile(path("typescript"));
    EXPECT_NE(terminal.find("MB/s"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("s left\033[K\r"), std::string::npos) << terminal;
    // Erased before the statistics.
    EXPECT_NE(terminal.find("\033[KErrors = "), std::string::npos) << terminal;
    EXPECT_TRUE(readFile(path("tty-out")) == readFile(path("out")));
}

// The shipped sample: ASCII and binary conversions agree with each other.
TEST_F(ConvertProgram, SampleLogConvertsBothWaysConsistently) {
    const std::string sample = std::string(MARLUNE_SOURCE_DIR) + "/samples/mixed.log";
    ASSERT_EQ(run(sample + " " + path("a.txt")).status, 0);
    ASSERT_EQ(run("-b " + sample + " " + path("b.bin")).status, 0);
    ASSERT_EQ(run("-b " + path("a.txt") + " " + path("ab.bin")).status, 0);
    ASSERT_EQ(run(path("b.bin") + " " + path("ba.txt")).status, 0);
    // Compared by flag, not by content: a failure would print the whole log.
    EXPECT_TRUE(readFile(path("ab.bin")) == readFile(path("b.bin")));
    EXPECT_TRUE(readFile(path("ba.txt")) == readFile(path("a.txt")));
    EXPECT_GT(readFile(path("a.txt")).size(), 10000u);
    const Result again = run(path("a.txt"));
    EXPECT_NE(again.err.find("Total discarded characters = 0\n"), std::string::npos) << again.err;
    EXPECT_EQ(again.err.find("Errors"), std::string::npos) << again.err;
}

// The shipped sample against its expected conversions, kept beside it.
// QUILLON_UPDATE_EXPECTED=1 rewrites them; commit a changed file together
// with the change that caused it.
TEST_F(ConvertProgram, SampleLogMatchesItsExpectedConversions) {
    const std::string base = std::string(MARLUNE_SOURCE_DIR) + "/samples/mixed.log";
    const bool update = std::getenv("QUILLON_UPDATE_EXPECTED") != nullptr;
    struct Case {
        std::string args;
        std::string expected; // file beside the sample: stdout, then stderr
    } cases[] = {
        {"", ".ascii.expected"},
        {"-d", ".dates.expected"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args + " " + base);
        ASSERT_EQ(r.status, 0) << c.args;
        const std::string actual = r.out + "--- standard error\n" + r.err;
        if (update) writeFile(base + c.expected, actual);
        EXPECT_TRUE(actual == readFile(base + c.expected))
            << "run with QUILLON_UPDATE_EXPECTED=1 and diff " << base << c.expected;
    }
}

} // namespace
