#include "PlatformWake.h"

#include "PlatformTime.h"

namespace {

bool g_realTime = false;
void (*g_afterSleep)(void*) = nullptr;
void* g_afterSleepUser = nullptr;

} // namespace

bool PlatformWake_Sleep(uint32_t ms) {
    if (!g_realTime) {
        if (PlatformWake_TakeSignal()) return true;
        MCU_DelayMs(ms);
        return PlatformWake_TakeSignal();
    }
    const bool woken = PlatformWake_WaitRealTime(ms);
    if (g_afterSleep) g_afterSleep(g_afterSleepUser);
    return woken;
}

void PlatformWake_UseRealTime(bool on) {
    g_realTime = on;
}

void PlatformWake_SetAfterSleep(void (*afterSleep)(void* user), void* user) {
    g_afterSleep = afterSleep;
    g_afterSleepUser = user;
}

void PlatformWake_ResetForTest() {
    PlatformWake_TakeSignal();
    g_realTime = false;
    g_afterSleep = nullptr;
    g_afterSleepUser = nullptr;
}
