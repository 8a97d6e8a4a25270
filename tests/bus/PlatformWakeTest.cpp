// The frame loop's sleep: hooks around real-time sleeps, and the signal that
// ends a sleep early from another thread.
#include "PlatformWake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Tests the sleep with two hooks that append 'b' and 'a' to one shared string, which shows how
// often and in what order they ran. The sleep returns true when a signal ended it and false when
// it ran its full time. The fixture resets the module before and after each test, so no hook, mode
// or pending signal carries over.
std::string g_events;

void Before(void*) {
    g_events += 'b';
}
void After(void*) {
    g_events += 'a';
}

class PlatformWakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformWake_ResetForTest();
        g_events.clear();
    }
    void TearDown() override { PlatformWake_ResetForTest(); }
};

TEST_F(PlatformWakeTest, RealTimeSleepRunsTheHooksAroundItAndEndsOnASignal) {
    PlatformWake_UseRealTime(true);
    PlatformWake_SetSleepHooks(Before, After, nullptr);
    EXPECT_FALSE(PlatformWake_Sleep(1));
    EXPECT_EQ(g_events, "ba");

    const auto start = std::chrono::steady_clock::now();
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PlatformWake_Signal();
    });
    // Asks for 10 s but must return within 5 s, so only the signal sent after about 20 ms can have
    // ended it.
    EXPECT_TRUE(PlatformWake_Sleep(10000));
    signaller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(g_events, "baba");
}

TEST_F(PlatformWakeTest, PlatformClockSleepAndClearedHooksRunNothing) {
    PlatformWake_SetSleepHooks(Before, After, nullptr);
    EXPECT_FALSE(PlatformWake_Sleep(1));
    PlatformWake_Signal();
    EXPECT_TRUE(PlatformWake_Sleep(1)); // a signal that came before the sleep
    EXPECT_EQ(g_events, "");

    PlatformWake_UseRealTime(true);
    PlatformWake_SetSleepHooks(nullptr, nullptr, nullptr);
    EXPECT_FALSE(PlatformWake_Sleep(1));
    EXPECT_EQ(g_events, "");
}

} // namespace
