// Virtual-clock backend of PlatformTime.h.
#include "SimClock.h"

#include "PlatformTime.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_now{0};
std::atomic<uint64_t> g_tickStart{0};
std::atomic<bool> g_tickRunning{false};
std::atomic<uint32_t> g_tickFrozen{0}; // counter shown while stopped
SimDelayObserver g_observer = nullptr;
void* g_observerUser = nullptr;

} // namespace

uint64_t SimClock_Now() {
    return g_now.load();
}

void SimClock_Advance(uint32_t ms) {
    g_now.fetch_add(ms);
}

void SimClock_Reset() {
    g_now.store(0);
    g_tickStart.store(0);
    g_tickRunning.store(false);
    g_tickFrozen.store(0);
    g_observer = nullptr;
    g_observerUser = nullptr;
}

void SimClock_SetDelayObserver(SimDelayObserver observer, void* user) {
    g_observer = observer;
    g_observerUser = user;
}

void MCU_DelayMs(uint32_t ms) {
    g_now.fetch_add(ms);
    if (g_observer != nullptr) g_observer(g_observerUser, ms);
}

void TickTimer_Start() {
    g_tickStart.store(g_now.load());
    g_tickRunning.store(true);
}

void TickTimer_Stop() {
    g_tickFrozen.store(TickTimer_Millis());
    g_tickRunning.store(false);
}

uint32_t TickTimer_Millis() {
    if (!g_tickRunning.load()) return g_tickFrozen.load();
    return static_cast<uint32_t>(g_now.load() - g_tickStart.load());
}
