// The virtual clock behind MCU_DelayMs and the tick.
#include "SimClock.h"
#include "PlatformTime.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
