// Virtual-clock backend of PlatformTime.h.
#include "SimClock.h"

#include "PlatformTime.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<uint64_t> g_now{0}; // delays and advances
std::atomic<uint64_t> g_tickStart{0};
std::atomic<bool> g_tickRunning{false};
std::atomic<uint32_t> g_tickFrozen{0}; // counter shown while stopped
std::atomic<bool> g_following{false};
std::atomic<SimWallClock> g_wall{nullptr};
std::atomic<uint64_t> g_wallOrigin{0};
SimDelayObserver g_observer = nullptr;
void* g_observerUser = nullptr;

uint64_t SteadyMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

uint64_t WallMs() {
    const SimWallClock wall = g_wall.load();
    return wall != nullptr ? wall() : SteadyMs();
}

} // namespace

// While following, g_now is the base and the wall time since g_wallOrigin is added: base 500,
// origin 1000 and wall 1200 give 700.
uint64_t SimClock_Now() {
    const uint64_t now = g_now.load();
    return g_following.load() ? now + (WallMs() - g_wallOrigin.load()) : now;
}

void SimClock_Advance(uint32_t ms) {
    g_now.fetch_add(ms);
}

void SimClock_Reset() {
    g_now.store(0);
    g_tickStart.store(0);
    g_tickRunning.store(false);
    g_tickFrozen.store(0);
    g_following.store(false);
    g_wall.store(nullptr);
    g_observer = nullptr;
    g_observerUser = nullptr;
}

void SimClock_FollowRealTime(SimWallClock wall) {
    // Virtual time goes on from where it is.
    g_now.store(SimClock_Now());
    g_following.store(false);
    g_wall.store(wall);
    // WallMs reads g_wall, so the origin has to be taken after the new clock is stored.
    g_wallOrigin.store(WallMs());
    g_following.store(true);
}

void SimClock_SetDelayObserver(SimDelayObserver observer, void* user) {
    g_observer = observer;
    g_observerUser = user;
}

void MCU_DelayMs(uint32_t ms) {
    if (!g_following.load()) g_now.fetch_add(ms);
    // The observer runs after the advance, so SimClock_Now already includes this delay when not
    // following.
    if (g_observer != nullptr) g_observer(g_observerUser, ms);
}

void TickTimer_Start() {
    g_tickStart.store(SimClock_Now());
    g_tickRunning.store(true);
}

void TickTimer_Stop() {
    // The count is saved while the timer still runs; once g_tickRunning is false, TickTimer_Millis
    // returns only the frozen value.
    g_tickFrozen.store(TickTimer_Millis());
    g_tickRunning.store(false);
}

uint32_t TickTimer_Millis() {
    if (!g_tickRunning.load()) return g_tickFrozen.load();
    // The cast keeps the low 32 bits, so the counter wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(SimClock_Now() - g_tickStart.load());
}
