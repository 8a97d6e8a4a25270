// What the display prints while something keeps failing, on the virtual
// clock: an hour without the service, and an hour of status lines that each
// span two reads.  The first message is printed as it is, repeats only as a
// summary line at most every 10 s, and the counts add up.
#include <cstdio>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "StatusLineSplitter.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// The count of a summary line of `key`, or -1 when it is none.
long SummaryCount(const std::string& line, const std::string& key, uint32_t* spanMs) {
    const std::string head = "\"" + key + "\" repeated ";
    if (line.rfind(head, 0) != 0) return -1;
    unsigned count = 0, seconds = 0, tenths = 0;
    if (sscanf(line.c_str() + head.size(), "%u more time%*[s] in %u.%u s", &count, &seconds,
               &tenths) != 3 &&
        sscanf(line.c_str() + head.size(), "%u more time in %u.%u s", &count, &seconds, &tenths) !=
            3)
        return -1;
    *spanMs = seconds * 1000 + tenths * 100;
    return count;
}

class JournalFloodTest : public ControllerFixture {
  protected:
    JournalFloodTest() { listening = false; }
};

TEST_F(JournalFloodTest, AnHourWithoutTheServicePrintsAFewHundredLinesAtMost) {
    // Summaries go by time, not by the number of repeats: ten frames a second
    // keep the test short.
    constexpr uint32_t kFrameMs = 100;
    constexpr uint32_t kHourMs = 3600 * 1000;
    testing::internal::CaptureStdout();
    Frame();
    long attempts = 1;
    for (uint32_t t = 0; t < kHourMs; t += kFrameMs) {
        SimClock_Advance(kFrameMs);
        App_Logic(&appObject);
        ++attempts;
    }
    server->Listen();
    Frame(); // connects: the last counts come out
    ASSERT_TRUE(server->Accept());
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());

    RecordProperty("lines", int(lines.size()));
    EXPECT_LE(lines.size(), 300u);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Connection Failed ");
    EXPECT_EQ(lines[2], "start_net_code failed!");
    long counted[2] = {1, 1};
    const std::string keys[2] = {"Connection Failed", "start_net_code failed!"};
    int summaries[2] = {0, 0};
    for (size_t i = 3; i < lines.size(); ++i) {
        bool known = false;
        for (int k = 0; k < 2; ++k) {
            uint32_t span = 0;
            const long count = SummaryCount(lines[i], keys[k], &span);
            if (count < 0) continue;
            known = true;
            counted[k] += count;
            ++summaries[k];
            // Never more often than every 10 s; the last comes with the connection.
            if (i + 2 < lines.size()) {
                EXPECT_GE(span, 9900u) << lines[i];
            }
        }
        // The first frame also loads the page bitmaps.
        if (!known) {
            EXPECT_EQ(lines[i].find("Connection Failed"), std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].find("start_net_code"), std::string::npos) << lines[i];
        }
    }
    EXPECT_EQ(counted[0], attempts);
    EXPECT_EQ(counted[1], attempts);
    EXPECT_GE(summaries[0], 5);
    EXPECT_GE(summaries[1], 5);
}

// Every status line spans two reads, a hundred chunks a second for an hour.
TEST(JournalFlood, AnHourOfSplitLinesPrintsAFewHundredLinesAtMost) {
    SimClock_Reset();
    TickTimer_Start();
    static StatusLineSplitter splitter;
    StatusLineSplitter_Reset(&splitter);
    long lines = 0;
    auto count = [](const char*, void* n) { ++*static_cast<long*>(n); };
    testing::internal::CaptureStdout();
    const char* halves[2] = {"@cpu,1\n@pos,51.1,", "-1.9,80.0,RTK,0.1,0.2,14\n"};
    long chunks = 0;
    for (uint32_t t = 0; t < 3600u * 1000u; t += 10) {
        SimClock_Advance(10);
        const char* half = halves[chunks++ % 2];
        StatusLineSplitter_Feed(&splitter, half, strlen(half), count, &lines);
    }
    const std::vector<std::string> printed = Lines(testing::internal::GetCapturedStdout());
    TickTimer_Stop();
    EXPECT_EQ(lines, chunks); // every line still arrives
    RecordProperty("lines", int(printed.size()));
    ASSERT_GE(printed.size(), 2u);
    EXPECT_LE(printed.size(), 300u);
    EXPECT_EQ(printed[0], "Incomplete message,18, @pos,51.1,");
    long reports = 1;
    for (size_t i = 1; i < printed.size(); ++i) {
        uint32_t span = 0;
        const long n = SummaryCount(printed[i], "Incomplete message", &span);
        ASSERT_GE(n, 0) << printed[i];
        EXPECT_GE(span, 9900u) << printed[i];
        reports += n;
    }
    // Half the chunks end inside a line; the ones not summed up yet are pending.
    EXPECT_EQ(reports + long(splitter.incompleteRepeats.repeats), chunks / 2);
}

} // namespace
