// The real 1 ms tick and delay (loose bounds: the machine is shared).
#include "PlatformTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(TickTimer, CountsMillisecondsFromZeroAndStops) {
    TickTimer_Start();
    EXPECT_LT(TickTimer_Millis(), 5u);
    const auto start = std::chrono::steady_clock::now();
    MCU_DelayMs(60);
    const auto slept = std::chrono::steady_clock::now() - start;
    EXPECT_GE(slept, std::chrono::milliseconds(60));
    const uint32_t ticks = TickTimer_Millis();
    EXPECT_GE(ticks, 10u);
    EXPECT_LE(ticks, 60u); // each tick is at least 1 ms
    TickTimer_Start();     // restarts from 0, stopping the running thread first
    EXPECT_LT(TickTimer_Millis(), ticks);
    TickTimer_Stop();
    const uint32_t frozen = TickTimer_Millis();
    MCU_DelayMs(10);
    EXPECT_EQ(TickTimer_Millis(), frozen);
}

} // namespace
