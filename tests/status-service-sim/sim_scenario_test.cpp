// Scenario files and key scripts of the stand-in service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "ServiceSim.h"

namespace {

// Every directive appears in the text at least once, and expect twice, with and without its
// timeout.
TEST(SimScenario, ParsesEveryDirective) {
    const char* text = "# comment\n"
                       "late_start 250\n"
                       "\n"
                       "send @correction,UHF  ,0  \n"
                       "wait 20\n"
                       "raw \\x01\\x02@cpu,5\\r\\n\n"
                       "split 7 @pos,1,2,3\n"
                       "garbage 64\n"
                       "long 1500\n"
                       "datafiles\n"
                       "key o\n"
                       "expect @correction 300\n"
                       "expect @dhcp\n"
                       "mark\n"
                       "close\n"
                       "loop\n"
                       "exit\n"
                       "splitall @pos,S{k},1\n"
                       "noise 65536\n"
                       "flood 10000 10 @pos,F{n}, 2\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario_Parse(text, &scenario, &error)) << error;
    // late_start is kept in the scenario itself and does not become a step.
    EXPECT_EQ(scenario.lateStartMs, 250);

    // The meaning of number depends on the kind: milliseconds for wait and expect, a piece size
    // for split, a length for garbage, long and noise, and a rate for flood.
    struct Expected {
        StepKind kind;
        std::string text;
        int number;
    };
    // Same order as the text, without the comment, the blank line and late_start. An expect
    // without a timeout gets 5000.
    const std::vector<Expected> expected = {
        {StepKind::kSend, "@correction,UHF  ,0  ", 0}, // padding kept
        {StepKind::kWait, "", 20},
        {StepKind::kRaw, "\\x01\\x02@cpu,5\\r\\n", 0},
        {StepKind::kSplit, "@pos,1,2,3", 7},
        {StepKind::kGarbage, "", 64},
        {StepKind::kLong, "", 1500},
        {StepKind::kDataFiles, "", 0},
        {StepKind::kKey, "o", 0},
        {StepKind::kExpect, "@correction", 300},
        {StepKind::kExpect, "@dhcp", 5000},
        {StepKind::kMark, "", 0},
        {StepKind::kClose, "", 0},
        {StepKind::kLoop, "", 0},
        {StepKind::kExit, "", 0},
        {StepKind::kSplitAll, "@pos,S{k},1", 0},
        {StepKind::kNoise, "", 65536},
        {StepKind::kFlood, "@pos,F{n}, 2", 10000},
    };
    // An ASSERT, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(scenario.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scenario.steps[i].kind, expected[i].kind) << i;
        EXPECT_EQ(scenario.steps[i].text, expected[i].text) << i;
        EXPECT_EQ(scenario.steps[i].number, expected[i].number) << i;
    }
    // Flood has two numbers: its rate is in number, its duration in seconds.
    EXPECT_EQ(scenario.steps.back().seconds, 10);
}

TEST(SimScenario, RejectsBadLinesNamingThem) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"send @a,1\nsned @b,2\n", "line 2: unknown directive: sned @b,2"},
        {"wait\n", "line 1: needs a number: wait"},
        {"wait soon\n", "line 1: needs a number: wait soon"},
        {"split 0 @a,1\n", "line 1: needs a piece size and a text: split 0 @a,1"},
        {"split @a,1\n", "line 1: needs a piece size and a text: split @a,1"},
        {"send\n", "line 1: needs a text: send"},
        {"close now\n", "line 1: takes no argument: close now"},
        {"expect @a 10 20\n", "line 1: needs a prefix and at most a timeout: expect @a 10 20"},
        {"late_start -5\n", "line 1: late_start needs milliseconds: late_start -5"},
        {"noise\n", "line 1: needs a number: noise"},
        {"splitall\n", "line 1: needs a text: splitall"},
        {"flood 100 @a\n", "line 1: needs a rate, seconds and a text: flood 100 @a"},
        {"flood 0 5 @a\n", "line 1: needs a rate, seconds and a text: flood 0 5 @a"},
        {"flood 100 5\n", "line 1: needs a rate, seconds and a text: flood 100 5"},
    };
    // Every case gets a fresh scenario and error text, so nothing carries over from the one
    // before.
    for (const auto& c : cases) {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(Scenario_Parse(c.text, &scenario, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The doubled backslashes are C++ notation: the function sees a backslash followed by a letter.
// Sequences it does not know, and a lone backslash at the end, stay as they are.
TEST(SimScenario, UnescapesRawBytes) {
    EXPECT_EQ(Scenario_Unescape("a\\nb\\r\\t\\\\"), "a\nb\r\t\\");
    EXPECT_EQ(Scenario_Unescape("\\x40\\x0a"), "@\n");
    EXPECT_EQ(Scenario_Unescape("\\x4"), "\\x4"); // too short: kept
    EXPECT_EQ(Scenario_Unescape("\\q"), "\\q");
    EXPECT_EQ(Scenario_Unescape("end\\"), "end\\");
}

TEST(SimScenario, ExpandsTheClock) {
    std::string line = Scenario_Expand("@date_time,{clock}");
    // The time itself is unknown, so only its shape is checked. An ASSERT, because fixed positions
    // are read next.
    ASSERT_EQ(line.size(), std::string("@date_time,HH:MM:SS DD/MM/YYYY").size()) << line;
    // "@date_time," takes positions 0 to 10 and the hours 11 and 12, so the first colon is at 13
    // and the space before the date at 19.
    EXPECT_EQ(line[13], ':');
    EXPECT_EQ(line[19], ' ');
    EXPECT_EQ(Scenario_Expand("@cpu,5"), "@cpu,5");
}

TEST(SimKeyScript, ParsesKeysAndDelays) {
    std::vector<KeyPress> keys;
    std::string error;
    ASSERT_TRUE(KeyScript_Parse("# menu walk\nd 200\nd\n\no 0\n", &keys, &error)) << error;
    // Five lines give three keys, as the comment and the blank line are skipped.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, "d");
    EXPECT_EQ(keys[0].delayMs, 200);
    // A key without a delay gets 1000 ms, whereas the explicit 0 of the last key is kept.
    EXPECT_EQ(keys[1].delayMs, 1000);
    EXPECT_EQ(keys[2].key, "o");
    EXPECT_EQ(keys[2].delayMs, 0);

    // Drops the keys parsed above before the failing scripts reuse the list.
    keys.clear();
    EXPECT_FALSE(KeyScript_Parse("o later\n", &keys, &error));
    EXPECT_EQ(error, "key script line 1: expected KEY [DELAY_MS]: o later");
    // A third field is refused, not ignored.
    EXPECT_FALSE(KeyScript_Parse("o 5 6\n", &keys, &error));
}

} // namespace
