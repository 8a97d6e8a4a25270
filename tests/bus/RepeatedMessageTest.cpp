// Collapsing of repeated messages: what is printed, when, and the counts.
#include "RepeatedMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Replays timed lists of messages through one RepeatedMessage record and compares the printed
// lines with the expected ones. Every and Join build the lists; Replay feeds them in order and
// captures the output, where the record's summaries and the test's own "print" lines stand in the
// order they arose. Time comes only from the events, so an hour of messages needs no waiting.
struct Event {
    const char* key; // nullptr: RepeatedMessage_End
    uint32_t ms;
};

// Runs the events on a fresh record and returns what was printed, line by
// line: the summaries, and "print KEY" where Check said to print.
std::vector<std::string> Replay(const std::vector<Event>& events) {
    RepeatedMessage m;
    RepeatedMessage_Reset(&m);
    testing::internal::CaptureStdout();
    for (const Event& e : events) {
        if (!e.key)
            RepeatedMessage_End(&m);
        else if (RepeatedMessage_Check(&m, e.key, e.ms))
            printf("print %s\n", e.key);
    }
    const std::string text = testing::internal::GetCapturedStdout();
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

// From `fromMs` every `stepMs`, `count` times (the counter may wrap).
std::vector<Event> Every(const char* key, uint32_t fromMs, uint32_t count, uint32_t stepMs) {
    std::vector<Event> events;
    for (uint32_t i = 0; i < count; ++i)
        events.push_back({key, fromMs + i * stepMs});
    return events;
}

std::vector<Event> Join(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RepeatedMessage, FirstPrintedRepeatsSummedUpAtMostEveryTenSeconds) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> out;
    };
    // The wait doubles after each summary, so 71 events one second apart give summaries at 10, 30
    // and 70 s. A summary's time ends at the last repeat, not at the event that caused it: B at
    // 3500 still reports 3.0 s, and the A at 10500 reports the 0.5 s before the pause.
    const std::vector<Case> cases = {
        {"alone", {{"A", 5}}, {"print A"}},
        {"repeats within 10 s: counted only", Every("A", 0, 10, 1000), {"print A"}},
        {"at 10 s one summary",
         Every("A", 0, 11, 1000),
         {"print A", "\"A\" repeated 10 more times in 10.0 s"}},
        {"then 20 s, then 40 s",
         Every("A", 0, 71, 1000),
         {"print A", "\"A\" repeated 10 more times in 10.0 s",
          "\"A\" repeated 20 more times in 20.0 s", "\"A\" repeated 40 more times in 40.0 s"}},
        {"a different message: the summary, then it at once",
         Join(Every("A", 0, 4, 1000), {{"B", 3500}}),
         {"print A", "\"A\" repeated 3 more times in 3.0 s", "print B"}},
        {"back to the first: printed again",
         {{"A", 0}, {"B", 100}, {"A", 200}},
         {"print A", "print B", "print A"}},
        {"after a pause of 10 s printed in full again",
         {{"A", 0}, {"A", 500}, {"A", 10500}, {"A", 10600}},
         {"print A", "\"A\" repeated 1 more time in 0.5 s", "print A"}},
        {"end: the count so far, and the next is new",
         {{"A", 0}, {"A", 16}, {"A", 32}, {nullptr, 40}, {"A", 48}},
         {"print A", "\"A\" repeated 2 more times in 0.0 s", "print A"}},
        {"end without repeats prints nothing", {{"A", 0}, {nullptr, 5}}, {"print A"}},
        {"the millisecond counter wraps",
         Every("A", 0xFFFFF000u, 11, 1000),
         {"print A", "\"A\" repeated 10 more times in 10.0 s"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replay(c.events), c.out) << c.what;
}

TEST(RepeatedMessage, IntervalStopsGrowingAtFiveMinutes) {
    // 36001 events 100 ms apart run from 0 to 3600 s. The five growing intervals use 310 s, and
    // the remaining 3290 s hold ten full ones of 300 s; the last 290 s stay unreported because no
    // end event follows.
    const std::vector<std::string> out = Replay(Every("A", 0, 36001, 100));
    // 10, 20, 40, 80, 160 s, then every 300 s to the end of the hour.
    ASSERT_EQ(out.size(), 1u + 5u + 10u);
    EXPECT_EQ(out[5], "\"A\" repeated 1600 more times in 160.0 s");
    for (size_t i = 6; i < out.size(); ++i)
        EXPECT_EQ(out[i], "\"A\" repeated 3000 more times in 300.0 s") << i;
}

TEST(RepeatedMessage, LongKeysCompareOnWhatTheRecordKeeps) {
    // Fills all the characters a record can keep beside the closing zero, so the tails are cut off
    // and the second key counts as a repeat of the first.
    const std::string head(kRepeatKeySize - 1, 'k');
    const std::string a = head + "-tail one", b = head + "-tail two";
    EXPECT_EQ(Replay({{a.c_str(), 0}, {b.c_str(), 10}}), std::vector<std::string>{"print " + a});
}

} // namespace
