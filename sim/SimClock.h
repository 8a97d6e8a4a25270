// The virtual clock: the host backend of PlatformTime.h for tests and -sim
// programs.  MCU_DelayMs advances virtual time at once; the tick counter is
// virtual time since TickTimer_Start.  No thread runs.
#pragma once

#include <cstdint>

// Virtual milliseconds since the last reset (sum of all delays and advances).
uint64_t SimClock_Now();
void SimClock_Advance(uint32_t ms);
// Time back to 0, tick stopped, observer cleared.
void SimClock_Reset();

// Called for every MCU_DelayMs with its argument (after time has advanced);
// null to clear.  Lets tests check the exact waits of a sequence.
using SimDelayObserver = void (*)(void* user, uint32_t ms);
void SimClock_SetDelayObserver(SimDelayObserver observer, void* user);
