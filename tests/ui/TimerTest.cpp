/*
 * Drives the timer queue with a hand-set clock instead of real time. The fixture starts at 1000,
 * tests start timers, and RunTo moves the clock and fires what is due. Callbacks append to g_log,
 * mostly as name@time, so one comparison checks both the order and the moment of firing. Queue,
 * clock and log are global state, which is why SetUp resets them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Timer.h"
#include "UiReset.h"
#include "Widget.h"

namespace {

struct Fired {
    std::vector<std::string>* log;
    const char* name;
    uint32_t* clock;
};

// Global because the timer callbacks are plain function pointers and cannot capture the fixture.
std::vector<std::string> g_log;

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Ui_ResetForTest();
        FrameTime_Set(1000);
        g_log.clear();
    }
    // The owner pointer carries the name itself, so name must outlive the timer; the tests pass
    // string literals. Timers are allocated one by one so that their addresses hold while the
    // vector grows.
    Timer* Make(const char* name, uint32_t interval, bool repeat) {
        timers.emplace_back(new Timer);
        Timer* t = timers.back().get();
        Timer_Init(t);
        t->owner = const_cast<char*>(name);
        t->callback = [](void* owner) {
            g_log.push_back(std::string(static_cast<const char*>(owner)) + "@" +
                            std::to_string(FrameTime_Get()));
        };
        t->interval = interval;
        t->repeat = repeat ? 1 : 0;
        return t;
    }
    // Jumps straight to now, so timers that fell due in between fire late and log now, not their
    // due time.
    void RunTo(uint32_t now) {
        FrameTime_Set(now);
        Timer_FireDue();
    }
    std::vector<std::unique_ptr<Timer>> timers;
};

TEST_F(TimerTest, DefaultsAreOneSecondWithoutRepeat) {
    Timer t;
    Timer_Init(&t);
    EXPECT_EQ(t.interval, 1000u);
    EXPECT_EQ(t.repeat, 0);
    t.callback(nullptr); // the default does nothing and must be callable
}

TEST_F(TimerTest, FiresSoonestFirstAndEqualDueTimesInStartOrder) {
    Timer* late = Make("late", 300, false);
    Timer* a = Make("a", 100, false);
    Timer* b = Make("b", 100, false);
    Timer* early = Make("early", 50, false);
    Timer_Start(late);
    Timer_Start(a);
    Timer_Start(b);
    Timer_Start(early);
    // Due times are early 1050, a and b 1100, late 1300. At 1099 just the first has passed; at
    // 1400 the rest fire by due time, although late was started first.
    RunTo(1099);
    EXPECT_EQ(g_log, (std::vector<std::string>{"early@1099"}));
    RunTo(1400);
    EXPECT_EQ(g_log, (std::vector<std::string>{"early@1099", "a@1400", "b@1400", "late@1400"}));
    EXPECT_EQ(Timer_Count(), 0);
}

TEST_F(TimerTest, RepeatKeepsThePeriodOfTheDueTimeNotTheFiringTime) {
    Timer* t = Make("t", 100, true);
    Timer_Start(t); // due 1100
    RunTo(1130);    // 30 ms late
    RunTo(1199);
    // The next due time is 1100 + 100, counted from the old due time, so lateness does not add up
    // over many periods.
    RunTo(1200); // next due is 1200, not 1230
    EXPECT_EQ(g_log, (std::vector<std::string>{"t@1130", "t@1200"}));
}

TEST_F(TimerTest, RepeatWithZeroIntervalFiresOnce) {
    Timer* t = Make("z", 0, true);
    Timer_Start(t);
    // Due at once, since 1000 + 0 = 1000. Repeating with no interval would leave the timer due
    // forever, so it has to drop out after one firing.
    RunTo(1000);
    RunTo(1001);
    EXPECT_EQ(g_log, (std::vector<std::string>{"z@1000"}));
}

TEST_F(TimerTest, RestartMovesTheEntryAndStopRemovesIt) {
    Timer* t = Make("t", 100, false);
    Timer_Start(t);
    FrameTime_Set(1050);
    // Starting a scheduled timer replaces its entry: the due time moves from 1100 to 1150 and the
    // count stays 1.
    Timer_Start(t);
    EXPECT_EQ(Timer_Count(), 1);
    RunTo(1100);
    EXPECT_TRUE(g_log.empty());
    RunTo(1150);
    EXPECT_EQ(g_log, (std::vector<std::string>{"t@1150"}));
    Timer_Start(t);
    Timer_Stop(t);
    RunTo(5000);
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(TimerTest, DueTimesCompareAcrossTheCounterWrap) {
    FrameTime_Set(0xFFFFFFF0u);
    Timer* t = Make("w", 0x20, false); // due 0x10 after the wrap
    Timer_Start(t);
    // A plain unsigned comparison would call 0xFFFFFFFF later than 0x10 and fire too soon; the
    // order has to come from the wrapped difference.
    RunTo(0xFFFFFFFFu);
    EXPECT_TRUE(g_log.empty());
    RunTo(0x10);
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(TimerTest, SixtyFifthTimerIsIgnored) {
    for (int i = 0; i < kTimerMax; ++i)
        Timer_Start(Make("n", 10, false));
    // Its shorter interval must not push out an entry already queued; a start on a full queue
    // leaves the timer unscheduled.
    Timer* extra = Make("extra", 1, false);
    Timer_Start(extra);
    EXPECT_EQ(Timer_Count(), kTimerMax);
    EXPECT_FALSE(Timer_IsScheduled(extra));
}

// A callback that starts and stops other timers must not make the loop drop
// one of them instead of the entry that fired.
struct Juggler {
    Timer self;
    Timer* started;
    Timer* stopped;
};

TEST_F(TimerTest, CallbackStartingAndStoppingTimersKeepsTheRightEntries) {
    Timer* other = Make("other", 500, false);
    Timer* victim = Make("victim", 50, false);
    Juggler j;
    Timer_Init(&j.self);
    j.self.interval = 10;
    j.self.owner = &j;
    j.started = other;
    j.stopped = victim;
    j.self.callback = [](void* owner) {
        Juggler* jj = static_cast<Juggler*>(owner);
        g_log.push_back("juggler");
        Timer_Start(jj->started);
        Timer_Stop(jj->stopped);
    };
    Timer_Start(victim);
    Timer_Start(&j.self);
    // Only the juggler is due, at 1010. Its callback removes victim, due 1050, and adds other, due
    // 1010 + 500 = 1510, while the firing loop is still handling the juggler's own entry.
    RunTo(1010);
    EXPECT_EQ(g_log, (std::vector<std::string>{"juggler"}));
    EXPECT_TRUE(Timer_IsScheduled(other));
    EXPECT_FALSE(Timer_IsScheduled(victim));
    EXPECT_FALSE(Timer_IsScheduled(&j.self));
    RunTo(1510);
    EXPECT_EQ(g_log, (std::vector<std::string>{"juggler", "other@1510"}));
}

TEST_F(TimerTest, RepeatingCallbackThatStopsItselfStaysStopped) {
    // Static so that the captureless callback can name it.
    static Timer self;
    Timer_Init(&self);
    self.interval = 10;
    self.repeat = 1;
    self.callback = [](void*) {
        g_log.push_back("once");
        // The stop must win over the repeat flag; if the timer were queued again after the
        // callback, the run to 1100 would log a second entry.
        Timer_Stop(&self);
    };
    Timer_Start(&self);
    RunTo(1010);
    RunTo(1100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"once"}));
    EXPECT_EQ(Timer_Count(), 0);
}

} // namespace
