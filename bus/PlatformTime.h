// Time services.  Linked from one of two backends: real sleeps and a real
// 1 ms tick thread (PlatformTimeReal.cpp, the product), or the virtual clock
// of sim/ where sleeps advance time at once.
#pragma once

#include <cstdint>

void MCU_DelayMs(uint32_t ms);

// The 1 ms tick: a counter of tick periods since TickTimer_Start, wrapping at 2^32.
void TickTimer_Start();
void TickTimer_Stop();
uint32_t TickTimer_Millis();
