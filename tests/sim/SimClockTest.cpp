// The virtual clock behind MCU_DelayMs and the tick.
#include "SimClock.h"
#include "PlatformTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

uint64_t fakeWallMs = 0;
uint64_t FakeWall() {
    return fakeWallMs;
}

TEST(SimClock, DelaysAdvanceAtOnceAndTheTickCountsFromStart) {
    SimClock_Reset();
    EXPECT_EQ(TickTimer_Millis(), 0u);
    MCU_DelayMs(500);
    EXPECT_EQ(SimClock_Now(), 500u);
    EXPECT_EQ(TickTimer_Millis(), 0u); // not started
    TickTimer_Start();
    MCU_DelayMs(120000);
    SimClock_Advance(7);
    EXPECT_EQ(TickTimer_Millis(), 120007u);
    TickTimer_Stop();
    MCU_DelayMs(3);
    EXPECT_EQ(TickTimer_Millis(), 120007u);
    TickTimer_Start();
    EXPECT_EQ(TickTimer_Millis(), 0u);
}

TEST(SimClock, TickWrapsAt32Bits) {
    SimClock_Reset();
    TickTimer_Start();
    SimClock_Advance(0xFFFFFFFFu);
    SimClock_Advance(2);
    EXPECT_EQ(TickTimer_Millis(), 1u);
    EXPECT_EQ(SimClock_Now(), 0x100000001ull);
}

// A -sim program's bring-up: its waits end at once and leave the clock at
// the wall time, so timers started before them run from the first frame on.
TEST(SimClock, FollowingRealTimeDelaysNeverRunAheadOfTheWallClock) {
    SimClock_Reset();
    MCU_DelayMs(40); // before following: at once, and kept
    fakeWallMs = 5000;
    SimClock_FollowRealTime(FakeWall);
    EXPECT_EQ(SimClock_Now(), 40u);
    TickTimer_Start();
    MCU_DelayMs(500);
    MCU_DelayMs(2560);
    EXPECT_EQ(SimClock_Now(), 40u);
    EXPECT_EQ(TickTimer_Millis(), 0u);
    fakeWallMs += 1500;
    EXPECT_EQ(SimClock_Now(), 1540u);
    EXPECT_EQ(TickTimer_Millis(), 1500u);
    SimClock_Advance(7); // an explicit jump still counts
    fakeWallMs += 1;
    EXPECT_EQ(TickTimer_Millis(), 1508u);
    TickTimer_Stop();
    fakeWallMs += 100;
    EXPECT_EQ(TickTimer_Millis(), 1508u);

    // The steady clock: 3.5 s of waits leave the clock within the wall time
    // since following began.
    SimClock_Reset();
    const auto begun = std::chrono::steady_clock::now();
    SimClock_FollowRealTime();
    MCU_DelayMs(3570);
    const uint64_t now = SimClock_Now();
    const auto wall = std::chrono::steady_clock::now() - begun;
    EXPECT_LE(now, uint64_t(std::chrono::ceil<std::chrono::milliseconds>(wall).count()));

    SimClock_Reset(); // back to waits that advance at once
    MCU_DelayMs(20);
    EXPECT_EQ(SimClock_Now(), 20u);
}

} // namespace
