/*
 * Passes a sleep either to the platform clock or to the signal's timed wait, as the mode flag
 * says; flag and hooks are plain variables without a lock.
 */
#include "PlatformWake.h"

#include "PlatformTime.h"

namespace {

bool g_realTime = false;
void (*g_beforeSleep)(void*) = nullptr;
void (*g_afterSleep)(void*) = nullptr;
void* g_sleepHooksUser = nullptr;

} // namespace

bool PlatformWake_Sleep(uint32_t ms) {
    if (!g_realTime) {
        if (PlatformWake_TakeSignal()) return true;
        MCU_DelayMs(ms);
        // MCU_DelayMs cannot be cut short, so a signal raised meanwhile is reported only after the
        // full delay.
        return PlatformWake_TakeSignal();
    }
    if (g_beforeSleep) g_beforeSleep(g_sleepHooksUser);
    const bool woken = PlatformWake_WaitRealTime(ms);
    if (g_afterSleep) g_afterSleep(g_sleepHooksUser);
    return woken;
}

void PlatformWake_UseRealTime(bool on) {
    g_realTime = on;
}

void PlatformWake_SetSleepHooks(void (*beforeSleep)(void* user), void (*afterSleep)(void* user),
                                void* user) {
    g_beforeSleep = beforeSleep;
    g_afterSleep = afterSleep;
    g_sleepHooksUser = user;
}

void PlatformWake_ResetForTest() {
    // Called for its clearing effect: a leftover signal would end the next sleep at once.
    PlatformWake_TakeSignal();
    g_realTime = false;
    g_beforeSleep = nullptr;
    g_afterSleep = nullptr;
    g_sleepHooksUser = nullptr;
}
