// The virtual clock: the host backend of PlatformTime.h for tests and -sim
// programs.  MCU_DelayMs advances virtual time at once (unless the clock
// follows real time, below); the tick counter is virtual time since
// TickTimer_Start.  No thread runs.
#pragma once

#include <cstdint>

// Virtual milliseconds since the last reset (sum of all delays and advances,
// plus the wall time since SimClock_FollowRealTime when following).
uint64_t SimClock_Now();
void SimClock_Advance(uint32_t ms);
// Time back to 0, tick stopped, observer cleared, real time no longer followed.
void SimClock_Reset();

// From now on the clock runs with a monotonic wall clock (milliseconds;
// null: the system's steady clock).  Delays still end at once but no longer
// move the clock, so that waits (a program's bring-up) never put virtual time
// ahead of the wall time.  SimClock_Advance still jumps ahead.
using SimWallClock = uint64_t (*)();
void SimClock_FollowRealTime(SimWallClock wall = nullptr);

// Called at the end of every MCU_DelayMs with its argument;
// null to clear.  Lets tests check the exact waits of a sequence.
using SimDelayObserver = void (*)(void* user, uint32_t ms);
void SimClock_SetDelayObserver(SimDelayObserver observer, void* user);
