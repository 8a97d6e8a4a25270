// The three data-file readers: limits, the mount-point shortening, line
// ends, and the missing-file messages that leave the lists alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ReferenceDataFiles.h"
#include "StatusTestSupport.h"

namespace {

// Each test gets its own temporary directory, and files_ records what has to be deleted from it
// again. Anything created in dir_ must be entered there, because rmdir() removes only an empty
// directory.
class ReferenceDataFiles : public LiveStateTest {
  protected:
    void SetUp() override {
        // Overriding SetUp() hides the base version, so it has to be called by hand.
        LiveStateTest::SetUp();
        // mkdtemp() replaces the six X characters in place, which is why this is a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/marlune_datafiles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const std::string& f : files_)
            std::remove(f.c_str());
        rmdir(dir_.c_str());
    }

    // Binary mode keeps "\r\n" and a missing last line end exactly as the case gives them. The
    // stream is a temporary, so it is flushed and closed at the end of its statement, before a
    // reader opens the path.
    std::string WriteFile(const std::string& name, const std::string& content) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        files_.push_back(path);
        return path;
    }

    std::string dir_;
    std::vector<std::string> files_;
};

struct ShortenCase {
    const char* name;
    std::string line; // as written in the file, line end included
    std::string stored;
};

// GoogleTest prints parameters through this operator, so a failure shows the case name and not the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ShortenCase& c) {
    return out << c.name;
}

class MountPointShortening : public ReferenceDataFiles,
                             public ::testing::WithParamInterface<ShortenCase> {};

// The length that decides includes the line end: up to 19 characters are kept, and from 20 on the
// entry becomes the first 16 plus "...". So 18 letters plus "\n" (19) stay whole, while 18 letters
// plus "\r\n" (20) are shortened. The line end itself is never stored.
TEST_P(MountPointShortening, LongNamesKeepSixteenCharactersAndAnEllipsis) {
    std::string path = WriteFile("mp.txt", GetParam().line);
    EXPECT_EQ(Dispatch("@mount_points," + path + "\n"), "");
    EXPECT_EQ(liveState.mountPointCount, 1);
    EXPECT_EQ(std::string(liveState.mountPoints[0]), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MountPointShortening,
    ::testing::Values(
        ShortenCase{"EightCharacters", "MOUNT_08\n", "MOUNT_08"},
        ShortenCase{"EighteenPlusLineEnd", "ABCDEFGHIJKLMNOPQR\n", "ABCDEFGHIJKLMNOPQR"},
        ShortenCase{"NineteenPlusLineEnd", "ABCDEFGHIJKLMNOPQRS\n", "ABCDEFGHIJKLMNOP..."},
        ShortenCase{"TwentyThree", "ABCDEFGHIJKLMNOPQRSTUVW\n", "ABCDEFGHIJKLMNOP..."},
        ShortenCase{"NineteenWithoutLineEnd", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS"},
        ShortenCase{"CarriageReturnCounts", "ABCDEFGHIJKLMNOPQR\r\n", "ABCDEFGHIJKLMNOP..."},
        ShortenCase{"ShortWithCarriageReturn", "RTCM3\r\n", "RTCM3"},
        ShortenCase{"FarLongerThanAnyBuffer", std::string(300, 'Z') + "\n", "ZZZZZZZZZZZZZZZZ..."}),
    [](const ::testing::TestParamInfo<ShortenCase>& info) { return std::string(info.param.name); });

// 250 names are offered and the first 200 are kept. Index 199 holds MP200, and index 200 must
// still be empty, which shows that nothing is written past the limit.
TEST_F(ReferenceDataFiles, MountPointsStopAt200Entries) {
    std::string content;
    for (int i = 1; i <= 250; ++i)
        content += "MP" + std::to_string(i) + "\n";
    std::string path = WriteFile("mp.txt", content);
    // The reader takes the whole message line, not just the path, and returns 0 on success.
    EXPECT_EQ(DataFile_ReadMountPoints(("@mount_points," + path + "\n").c_str()), 0);
    EXPECT_EQ(liveState.mountPointCount, 200);
    EXPECT_STREQ(liveState.mountPoints[0], "MP1");
    EXPECT_STREQ(liveState.mountPoints[199], "MP200");
    EXPECT_STREQ(liveState.mountPoints[200], "");
}

// A reader that fetched lines in fixed-size pieces would count 500 characters as several entries.
// The count of 2, with NEXT at index 1, rules that out.
TEST_F(ReferenceDataFiles, ALongLineIsOneEntry) {
    std::string path = WriteFile("mp.txt", std::string(500, 'L') + "\nNEXT\n");
    Dispatch("@mount_points," + path + "\n");
    EXPECT_EQ(liveState.mountPointCount, 2);
    EXPECT_STREQ(liveState.mountPoints[1], "NEXT");
}

// Loading does not clear the array: after three entries and then one, index 1 still holds "B".
// Code that reads the list must therefore stop at mountPointCount and not look for an empty
// string.
TEST_F(ReferenceDataFiles, EmptyFileLeavesNoEntryAndAReloadKeepsOldEntriesBeyondTheCount) {
    std::string three = WriteFile("three.txt", "A\nB\nC\n");
    std::string one = WriteFile("one.txt", "X\n");
    std::string empty = WriteFile("empty.txt", "");
    Dispatch("@mount_points," + three + "\n");
    Dispatch("@mount_points," + one + "\n");
    EXPECT_EQ(liveState.mountPointCount, 1);
    EXPECT_STREQ(liveState.mountPoints[0], "X");
    EXPECT_STREQ(liveState.mountPoints[1], "B");
    // Reset here so that the check below can only see the mark set by loading the empty file.
    liveState.updated = 0;
    EXPECT_EQ(Dispatch("@mount_points," + empty + "\n"), "");
    EXPECT_EQ(liveState.mountPointCount, 0);
    EXPECT_EQ(liveState.updated, 1);
}

// At most kDataFileByteBudget bytes of a file are read: a longer file holds
// the entries those bytes gave, and one line says it was cut.
struct BudgetCase {
    const char* name;
    // Also selects which list the test inspects.
    const char* identifier;
    std::string content;
    int count;            // entries stored
    std::string lastText; // the last entry stored
    const char* cut;      // the line printed, "" when none
};

std::ostream& operator<<(std::ostream& out, const BudgetCase& c) {
    return out << c.name;
}

// File sizes follow the reader's own constant, but the expected messages spell out 262144.
// Changing the constant means changing those texts too.
const size_t kBudget = kDataFileByteBudget;

class ByteBudget : public ReferenceDataFiles, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ByteBudget, LongerFilesHoldWhatTheBudgetRead) {
    const BudgetCase& c = GetParam();
    std::string path = WriteFile("list.txt", c.content);
    EXPECT_EQ(Dispatch(std::string(c.identifier) + "," + path + "\n"), c.cut);
    // The character after '@' tells the lists apart: 'm' means mount points, anything else the
    // compatibility table.
    const int count = c.identifier[1] == 'm' ? liveState.mountPointCount : liveState.uhfCompatCount;
    // Has to stop the test on a mismatch, because count - 1 is used as an index below and a count
    // of 0 would read before the array.
    ASSERT_EQ(count, c.count);
    const char* last = c.identifier[1] == 'm' ? liveState.mountPoints[count - 1]
                                              : liveState.uhfCompatTable[count - 1];
    EXPECT_EQ(std::string(last), c.lastText);
}

// The first line takes 11 bytes with its line end, so kBudget - 12 letters plus "\n" fill the
// budget exactly. With one letter more, only the final line end falls outside, and the cut is
// still reported.
INSTANTIATE_TEST_SUITE_P(
    Files, ByteBudget,
    ::testing::Values(BudgetCase{"ExactlyTheBudget", "@uhf_compatibilities",
                                 "P:A,x,9600\n" + std::string(kBudget - 12, 'y') + "\n", 2,
                                 std::string(99, 'y'), ""},
                      BudgetCase{"OneByteMore", "@uhf_compatibilities",
                                 "P:A,x,9600\n" + std::string(kBudget - 11, 'y') + "\n", 2,
                                 std::string(99, 'y'),
                                 "UHF compatibilities file cut after 262144 bytes\n"},
                      // The line that the budget ends in counts as read; nothing after it.
                      BudgetCase{"HugeLineThenMore", "@mount_points",
                                 "MP1\n" + std::string(2 * kBudget, 'z') + "\nMP3\n", 2,
                                 "zzzzzzzzzzzzzzzz...",
                                 "Mount points file cut after 262144 bytes\n"},
                      BudgetCase{"EntriesEndBeforeTheBudget", "@uhf_compatibilities",
                                 [] {
                                     std::string many;
                                     // Each line is 14 bytes, so the 20 entries the table holds
                                     // are complete after 280 bytes. Reading ends there, and no
                                     // cut is reported although the file is over twice the budget.
                                     while (many.size() <= 2 * kBudget)
                                         many += "P:MODE,x,9600\n";
                                     return many;
                                 }(),
                                 20, "P:MODE,x,9600", ""}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* identifier;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const MissingCase& c) {
    return out << c.identifier;
}

class MissingFile : public ReferenceDataFiles, public ::testing::WithParamInterface<MissingCase> {};

// A good file is loaded first, so that a reader which cleared its list before opening the new file
// would be caught.
TEST_P(MissingFile, PrintsItsMessageAndLeavesTheListAsItWas) {
    const MissingCase& c = GetParam();
    std::string path = WriteFile("list.txt", "P:ONE,a,9600\nP:TWO,b,4800\n");
    Dispatch(std::string(c.identifier) + "," + path + "\n");
    // Cleared before the snapshot, so a failed load that marked the record as changed would show
    // up as a difference.
    liveState.updated = 0;
    const DisplayState before = liveState;
    EXPECT_EQ(Dispatch(std::string(c.identifier) + "," + dir_ + "/absent.txt\n"),
              std::string(c.message) + "\n");
    // Comparing the whole record also covers entries beyond the count and the lists of the other
    // readers.
    EXPECT_EQ(std::memcmp(&before, &liveState, sizeof(DisplayState)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, MissingFile,
    ::testing::Values(MissingCase{"@mount_points", "Mount points file not found"},
                      MissingCase{"@uhf_compatibilities", "UHF compatibilities file not found"},
                      MissingCase{"@uhf_channels", "UHF channels file not found"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
        // Skips the '@' and replaces underscores, which GoogleTest advises against in test names:
        // "@uhf_channels" becomes "uhfXchannels".
        std::string name = info.param.identifier + 1;
        for (char& ch : name)
            if (ch == '_') ch = 'X';
        return name;
    });

// A directory opens but is no list; a device may never end; a FIFO without a
// writer would block the open (this test hangs if it does).
TEST_F(ReferenceDataFiles, OnlyRegularFilesAreRead) {
    std::string path = WriteFile("mp.txt", "A\nB\n");
    // Two known entries are loaded first, so the last two checks can show that none of the refused
    // paths touched the list.
    Dispatch("@mount_points," + path + "\n");
    ASSERT_EQ(liveState.mountPointCount, 2);
    EXPECT_EQ(Dispatch("@mount_points," + dir_ + "\n"), "Mount points file not found\n");
    EXPECT_EQ(Dispatch("@mount_points,/dev/zero\n"), "Mount points file not found\n");
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO was not made by WriteFile(), so it is registered by hand; otherwise the directory
    // could not be removed.
    files_.push_back(fifo);
    EXPECT_EQ(Dispatch("@mount_points," + fifo + "\n"), "Mount points file not found\n");
    EXPECT_EQ(liveState.mountPointCount, 2);
    EXPECT_STREQ(liveState.mountPoints[1], "B");
}

// Covers both ways of having no path: a comma followed only by the line end, and no comma at all.
// Each gives the same message as a missing file.
TEST_F(ReferenceDataFiles, ReadersReturnMinusOneWithoutAPath) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(DataFile_ReadUhfChannels("@uhf_channels,\n"), -1);
    EXPECT_EQ(DataFile_ReadUhfCompatibilities("@uhf_compatibilities"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "UHF channels file not found\nUHF compatibilities file not found\n");
}

// The path ends at the next comma or at the line end, "\r\n" included. Unlike the dispatcher's
// fields, empty ones do not collapse here: in "@uhf_channels,,path" field one is empty, so the
// call fails although a valid path follows.
TEST_F(ReferenceDataFiles, PathIsFieldOneWithoutItsLineEnd) {
    std::string path = WriteFile("ch.txt", "CH1 450.000\n");
    EXPECT_EQ(DataFile_ReadUhfChannels(("@uhf_channels," + path + "\r\n").c_str()), 0);
    EXPECT_EQ(liveState.uhfChannelCount, 1);
    EXPECT_EQ(DataFile_ReadUhfChannels(("@uhf_channels," + path + ",ignored\n").c_str()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(DataFile_ReadUhfChannels(("@uhf_channels,," + path + "\n").c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "UHF channels file not found\n");
}

// Follows an entry from the file to its use. Index 2 picks the third line, whose name lies between
// the colon and the first comma, whose third field is the baud rate and whose "FEC" turns into
// "ON". The table must be loaded before @uhfconfig arrives.
TEST_F(ReferenceDataFiles, CompatibilitiesFeedTheUhfConfiguration) {
    std::string path = WriteFile("compat.txt", "MODE:TRANSPARENT,GMSK,9600\r\n"
                                               "MODE:TRIMTALK,GMSK,4800\n"
                                               "MODE:Ostrelink 3X,4FSK,19200,FEC\n");
    Dispatch("@uhf_compatibilities," + path + "\n");
    EXPECT_EQ(liveState.uhfCompatCount, 3);
    EXPECT_STREQ(liveState.uhfCompatTable[0], "MODE:TRANSPARENT,GMSK,9600");
    Dispatch("@uhfconfig,Rx,450.5,2\n");
    EXPECT_STREQ(liveState.uhfCompatName, "Ostrelink 3X");
    EXPECT_EQ(liveState.uhfBaud, 19200);
    EXPECT_STREQ(liveState.uhfFec, "ON");
}

// Both limits apply at once: 25 lines give 20 entries, with 99 of 120 characters kept for
// compatibilities and 29 of 40 for channels. Index 19 is the letter 'a' + 19, which is 't', so
// overlong lines do not shift the entries after them.
TEST_F(ReferenceDataFiles, EntriesAreCutToTheirSize) {
    std::string compat;
    std::string channels;
    for (int i = 0; i < 25; ++i) {
        compat += std::string(120, static_cast<char>('a' + i)) + "\n";
        channels += std::string(40, static_cast<char>('a' + i)) + "\n";
    }
    Dispatch("@uhf_compatibilities," + WriteFile("compat.txt", compat) + "\n");
    Dispatch("@uhf_channels," + WriteFile("channels.txt", channels) + "\n");
    EXPECT_EQ(liveState.uhfCompatCount, 20);
    EXPECT_EQ(liveState.uhfChannelCount, 20);
    EXPECT_EQ(std::string(liveState.uhfCompatTable[19]), std::string(99, 't'));
    EXPECT_EQ(std::string(liveState.uhfChannelTable[0]), std::string(29, 'a'));
    EXPECT_EQ(std::string(liveState.uhfChannelTable[19]), std::string(29, 't'));
}

} // namespace
