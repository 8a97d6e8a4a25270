// The frame loop's sleep while the picture does not change, and the signal
// that ends it early: the status link's receive thread raises it when status
// arrives, so a key or a new value is drawn without waiting out the sleep.
#pragma once

#include <cstdint>

// Any thread: ends the sleep in progress, or the next one at once.
void PlatformWake_Signal();

// Sleeps at most `ms`; true when a signal ended the sleep (or came before
// it).  By default the time passes on the platform clock (MCU_DelayMs), so
// a virtual clock passes it at once; after PlatformWake_UseRealTime(true)
// the sleep waits on real time and ends as soon as a signal comes.
bool PlatformWake_Sleep(uint32_t ms);

// The program's entry: sleeps wait on real time.
void PlatformWake_UseRealTime(bool on);
// Run right before and right after every real-time sleep (a virtual clock
// that follows real time catches up after it; the simulator's frame timing
// leaves the sleep out); null clears.
void PlatformWake_SetSleepHooks(void (*beforeSleep)(void* user), void (*afterSleep)(void* user),
                                void* user);

// The signal alone (PlatformWakeSignal.cpp): takes it, or waits for it at
// most `ms` of real time; both true when it came, and clear it.
bool PlatformWake_TakeSignal();
bool PlatformWake_WaitRealTime(uint32_t ms);

// Tests only: platform clock, no signal waiting, no sleep hooks.
void PlatformWake_ResetForTest();
