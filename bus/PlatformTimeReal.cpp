// Real time: nanosleep delays and the 1 ms tick thread.
#include "PlatformTime.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace {

std::atomic<uint32_t> g_counter{0};
std::atomic<bool> g_enabled{false};
std::atomic<bool> g_running{false};
// A plain pthread: a static std::thread still running at exit would terminate the process.
pthread_t g_thread;
bool g_threadStarted = false;

// The emulated timer interrupt: count, and re-arm as an interrupt routine would.
void TickHandler() {
    g_counter.fetch_add(1, std::memory_order_relaxed);
    g_enabled.store(false, std::memory_order_relaxed);
    g_enabled.store(true, std::memory_order_relaxed);
}

std::atomic<void (*)()> g_handler{nullptr};

void SleepMs(uint32_t ms) {
    timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void* TickLoop(void*) {
    while (g_running.load()) {
        SleepMs(1);
        void (*handler)() = g_handler.load();
        if (g_enabled.load() && handler != nullptr) handler();
    }
    return nullptr;
}

void StopThread() {
    g_running.store(false);
    if (g_threadStarted) pthread_join(g_thread, nullptr);
    g_threadStarted = false;
}

} // namespace

void MCU_DelayMs(uint32_t ms) {
    SleepMs(ms);
}

void TickTimer_Start() {
    g_counter.store(0);
    g_handler = TickHandler;
    g_enabled.store(true);
    StopThread();
    g_running.store(true);
    g_threadStarted = pthread_create(&g_thread, nullptr, TickLoop, nullptr) == 0;
}

void TickTimer_Stop() {
    StopThread();
    g_enabled.store(false);
}

uint32_t TickTimer_Millis() {
    return g_counter.load(std::memory_order_relaxed);
}
