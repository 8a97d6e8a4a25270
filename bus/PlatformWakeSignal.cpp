// The signal of PlatformWake.h on its own: the status link raises it from
// its thread and links it without the bus or a time backend.
#include "PlatformWake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_mutex;
std::condition_variable g_signalled;
bool g_pending = false; // guarded by g_mutex

} // namespace

void PlatformWake_Signal() {
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        g_pending = true;
    }
    g_signalled.notify_one();
}

bool PlatformWake_TakeSignal() {
    std::lock_guard<std::mutex> hold(g_mutex);
    const bool pending = g_pending;
    g_pending = false;
    return pending;
}

bool PlatformWake_WaitRealTime(uint32_t ms) {
    std::unique_lock<std::mutex> lock(g_mutex);
    const bool woken =
        g_signalled.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_pending; });
    g_pending = false;
    return woken;
}
