/*
 * Times the frame loop's work and, at most once per second of the caller's clock, writes one JSON
 * line of process and virtual-wire figures. SimStats_FrameBegin starts a measurement and
 * SimStats_FrameRest ends it, keeping the longest in the shared stats record; SimStats_Tick prints
 * that maximum and clears it. SimStats_FrameShown ends the measurement before it ticks, so a shown
 * frame counts in the line it triggers. Without an open file, the last two do nothing.
 */
#include "SimStats.h"

#include <dirent.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>

#include "BusPins.h"
#include "FrameLoop.h"
#include "SimWire.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIM_STATS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_STATS_ASAN 1
#endif
#endif

#ifdef SIM_STATS_ASAN
// The sanitizer runtime's count of bytes in live allocations (its public
// interface; declared here as GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct StatsRun {
    FILE* file = nullptr;
    Clock::time_point frameBegin;
    bool frameOpen = false;
    int64_t slowestUs = 0;
    // No real second has this value, so the first tick writes a line even in second 0.
    uint64_t lastSecond = UINT64_MAX;
};

StatsRun stats;

} // namespace

bool SimStats_Open(const std::string& path) {
    stats.file = std::fopen(path.c_str(), "w");
    return stats.file != nullptr;
}

void SimStats_FrameBegin() {
    stats.frameBegin = Clock::now();
    stats.frameOpen = true;
}

uint64_t SimStats_HeapInUse() {
#ifdef SIM_STATS_ASAN
    return uint64_t(__sanitizer_get_current_allocated_bytes());
#else
    return uint64_t(mallinfo2().uordblks);
#endif
}

int SimStats_CountEntries(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

void SimStats_FrameRest() {
    // A second rest without a new begin adds nothing, so time slept after the first one is not
    // counted as work.
    if (!stats.frameOpen) return;
    const int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - stats.frameBegin)
            .count();
    if (us > stats.slowestUs) stats.slowestUs = us;
    stats.frameOpen = false;
}

void SimStats_FrameShown(uint64_t ms) {
    if (!stats.file) return;
    SimStats_FrameRest();
    SimStats_Tick(ms);
}

void SimStats_Tick(uint64_t ms) {
    if (!stats.file) return;
    const uint64_t second = ms / 1000;
    // Ticks at 1000 and 1999 ms share second 1 and give one line; seconds without a tick get none.
    if (second == stats.lastSecond) return;
    stats.lastSecond = second;
    const uint64_t heap = SimStats_HeapInUse();
    // An unreadable folder stays -1 in the output, as only a positive count is reduced.
    int fds = SimStats_CountEntries("/proc/self/fd");
    if (fds > 0) --fds; // the listing's own descriptor
    const int threads = SimStats_CountEntries("/proc/self/task");
    uint64_t pinOps = 0;
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN}) {
        const SimWireCounters c = SimWire_Counters(gpio);
        pinOps += c.writes + c.reads;
    }
    // Every byte on the bus, either way, is eight clock pulses: two writes of SCK each.
    const uint64_t busBytes = SimWire_Counters(kGpioSck).writes / 16;
    std::fprintf(stats.file,
                 "{\"ms\": %llu, \"frames\": %u, \"frames_sent\": %u, \"bus_bytes\": %llu, "
                 "\"pin_ops\": %llu, \"heap\": %llu, \"fds\": %d, \"threads\": %d, "
                 "\"slowest_frame_us\": %lld}\n",
                 (unsigned long long)ms, FrameLoop_FrameCounter(), FrameLoop_FramesSent(),
                 (unsigned long long)busBytes, (unsigned long long)pinOps, (unsigned long long)heap,
                 fds, threads, (long long)stats.slowestUs);
    // Flushed line by line, so the figures written so far survive if the program is killed.
    std::fflush(stats.file);
    stats.slowestUs = 0;
}
