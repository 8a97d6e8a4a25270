// Line splitting of the receive loop, chunk by chunk, without a socket.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusLineSplitter.h"

namespace {

class LineSplitterTest : public ::testing::Test {
  protected:
    void SetUp() override { StatusLineSplitter_Reset(&splitter_); }

    // Feeds the chunks in turn; returns what was printed.
    std::string Feed(const std::vector<std::string>& chunks) {
        ::testing::internal::CaptureStdout();
        for (const std::string& chunk : chunks) {
            StatusLineSplitter_Feed(&splitter_, chunk.data(), chunk.size(), &Record, &lines_);
        }
        return ::testing::internal::GetCapturedStdout();
    }

    static void Record(const char* line, void* context) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(line);
    }

    StatusLineSplitter splitter_;
    std::vector<std::string> lines_;
};

struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
};

class LineSplitCases : public LineSplitterTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitCases, DispatchesEachLineOnceInOrder) {
    Feed(GetParam().chunks);
    EXPECT_EQ(lines_, GetParam().lines);
}

const SplitCase kSplitCases[] = {
    {"TwoLinesOneChunk", {"@pos,1,2,3\n@trackstat,4,5\n"}, {"@pos,1,2,3\n", "@trackstat,4,5\n"}},
    {"SplitInsideFirstLine",
     {"@pos,51.1,-1.9", ",10.0,RTK,0.1,0.2,12\n@trackstat,9,8,7,6,10\n"},
     {"@pos,51.1,-1.9,10.0,RTK,0.1,0.2,12\n", "@trackstat,9,8,7,6,10\n"}},
    {"SplitRightAfterAt", {"@", "cpu,5\n"}, {"@cpu,5\n"}},
    {"SplitBeforeLineEnd", {"@cpu,5", "\n"}, {"@cpu,5\n"}},
    {"LineOverThreeChunks", {"@info_screen,1,", "2,abc", ",def\n"}, {"@info_screen,1,2,abc,def\n"}},
    {"BytesBeforeAtDropped", {"garbage\r\n xx@cpu,5\n"}, {"@cpu,5\n"}},
    {"BytesBetweenLinesDropped", {"@a,1\n\r\njunk@b,2\n"}, {"@a,1\n", "@b,2\n"}},
    {"AtInsideLineIsText", {"@input,@o\n"}, {"@input,@o\n"}},
    {"ChunkWithoutAtIgnored", {"no line here\n", "@b,2\n"}, {"@b,2\n"}},
    // A NUL byte is noise outside a line and spoils the line it is in; the
    // lines after it still count.
    {"LineAfterNulKept", {std::string("@a,1\n\0@b,2\n", 11)}, {"@a,1\n", "@b,2\n"}},
    {"LineWithNulDropped", {std::string("@a,1\0x\n@b,2\n", 12)}, {"@b,2\n"}},
    {"CarriedLineWithNulDropped", {std::string("@a,1\0x", 6), ",more\n@b,2\n"}, {"@b,2\n"}},
    {"NulBeforeCarriedLineEnds", {"@a,1", std::string("x\0y\n@b,2\n", 10)}, {"@b,2\n"}},
};

INSTANTIATE_TEST_SUITE_P(Chunks, LineSplitCases, ::testing::ValuesIn(kSplitCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LineSplitterTest, ReportsIncompleteLineWithCombinedLength) {
    std::string printed = Feed({"@cpu,1\n@pos,1,2"});
    EXPECT_EQ(printed, "Incomplete message,16, @pos,1,2\n");
    EXPECT_STREQ(splitter_.carryBuffer, "@pos,1,2");

    // The carry counts in the combined length of the next report (reports
    // that follow each other are collapsed: this one is a first again).
    RepeatedMessage_End(&splitter_.incompleteRepeats);
    printed = Feed({",3"});
    EXPECT_EQ(printed, "Incomplete message,11, @pos,1,2,3\n");
    Feed({"\n"});
    EXPECT_EQ(lines_, (std::vector<std::string>{"@cpu,1\n", "@pos,1,2,3\n"}));
    EXPECT_STREQ(splitter_.carryBuffer, "");
}

TEST_F(LineSplitterTest, IncompleteReportsThatFollowEachOtherAreCountedNotPrinted) {
    EXPECT_EQ(Feed({"@a,1"}), "Incomplete message,5, @a,1\n");
    EXPECT_EQ(Feed({",2\n@b"}), "");
    EXPECT_EQ(Feed({",3"}), "");
    Feed({"\n"});
    EXPECT_EQ(lines_, (std::vector<std::string>{"@a,1,2\n", "@b,3\n"}));
    EXPECT_EQ(splitter_.incompleteRepeats.repeats, 2u);
}

TEST_F(LineSplitterTest, LongestCarryFitsAndCompletes) {
    std::string partial = "@x," + std::string(kCarryBufferSize - 1 - 3, 'a');
    ASSERT_EQ(partial.size(), kCarryBufferSize - 1);
    Feed({partial});
    EXPECT_EQ(std::string(splitter_.carryBuffer), partial);
    Feed({"b\n"});
    EXPECT_EQ(lines_, std::vector<std::string>{partial + "b\n"});
}

// A line of up to 2047 characters still passes when its end arrives in the
// chunk that completes it: only what must be carried is limited.
TEST_F(LineSplitterTest, LongLineCompletedInOneGoPasses) {
    std::string head = "@x," + std::string(1000 - 3, 'a');
    std::string tail = std::string(1000, 'b') + "\n";
    Feed({head, tail});
    EXPECT_EQ(lines_, std::vector<std::string>{head + tail});
}

TEST_F(LineSplitterTest, OversizedIncompleteLineDroppedWhole) {
    std::string head = "@info_screen," + std::string(900, 'a');
    std::string middle = std::string(200, 'b') + "@fake,1"; // no line end yet
    std::string printed = Feed({head, middle});
    // The first chunk is carried and reported; the second makes the carried
    // line too long, which is reported once and dropped.
    EXPECT_EQ(printed.find("Incomplete message,914, @info_screen,"), 0u) << printed;
    std::string second = printed.substr(printed.find('\n') + 1);
    EXPECT_EQ(second, "Incomplete message of 1120 characters dropped: longer than 1023\n");
    EXPECT_STREQ(splitter_.carryBuffer, "");

    // The rest of the dropped line, "@" included, is skipped up to its end;
    // the link goes on with the next line.
    printed = Feed({"ccc@also_fake,2\n@cpu,7\n"});
    EXPECT_EQ(printed, "");
    EXPECT_EQ(lines_, std::vector<std::string>{"@cpu,7\n"});
}

TEST_F(LineSplitterTest, OversizedSingleChunkDropped) {
    std::string chunk = "@" + std::string(kReceiveChunkSize - 1, 'z');
    std::string printed = Feed({chunk, "\n@a,1\n"});
    EXPECT_EQ(printed, "Incomplete message of 1024 characters dropped: longer than 1023\n");
    EXPECT_EQ(lines_, std::vector<std::string>{"@a,1\n"});
}

TEST_F(LineSplitterTest, DroppedLineEndingLaterStillSkipsUntilItsEnd) {
    std::string chunk = "@" + std::string(kReceiveChunkSize - 1, 'z');
    Feed({chunk, "still the dropped line", " and more @x,1", "\n@b,2\n"});
    EXPECT_EQ(lines_, std::vector<std::string>{"@b,2\n"});
}

TEST_F(LineSplitterTest, OverlongChunkIsCutToTheReceiveSize) {
    // Callers never pass more than one receive buffer; the splitter does not
    // read beyond it if they do.
    std::string chunk = "@a,1\n" + std::string(2 * kReceiveChunkSize, 'q') + "@b,2\n";
    Feed({chunk});
    EXPECT_EQ(lines_, std::vector<std::string>{"@a,1\n"});
}

} // namespace
