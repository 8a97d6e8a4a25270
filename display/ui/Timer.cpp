#include "Timer.h"

namespace {

struct TimerEntry {
    uint32_t due;
    Timer* timer;
};

// Sorted latest first, so the soonest entry is the last one.
TimerEntry g_list[kTimerMax];
int g_count = 0;
uint32_t g_frameTime = 0;

// The timer whose callback is running, and whether that callback started or
// stopped it (then the loop must not reschedule it itself).
Timer* g_firing = nullptr;
bool g_firingTouched = false;

void NoOp(void*) {}

int32_t Diff(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b);
}

void Remove(const Timer* timer) {
    for (int i = 0; i < g_count; ++i) {
        if (g_list[i].timer == timer) {
            for (int j = i; j + 1 < g_count; ++j)
                g_list[j] = g_list[j + 1];
            --g_count;
            return;
        }
    }
}

void Insert(Timer* timer, uint32_t due) {
    if (g_count >= kTimerMax) return;
    int at = 0;
    while (at < g_count && Diff(g_list[at].due, due) > 0)
        ++at;
    for (int j = g_count; j > at; --j)
        g_list[j] = g_list[j - 1];
    g_list[at] = TimerEntry{due, timer};
    ++g_count;
}

} // namespace

void Timer_Init(Timer* timer) {
    *timer = Timer{nullptr, NoOp, 1000, 0};
}

void Timer_Start(Timer* timer) {
    if (timer == g_firing) g_firingTouched = true;
    Remove(timer);
    Insert(timer, g_frameTime + timer->interval);
}

void Timer_Stop(Timer* timer) {
    if (timer == g_firing) g_firingTouched = true;
    Remove(timer);
}

bool Timer_IsScheduled(const Timer* timer) {
    for (int i = 0; i < g_count; ++i) {
        if (g_list[i].timer == timer) return true;
    }
    return false;
}

void Timer_ResetForTest() {
    g_count = 0;
    g_frameTime = 0;
    g_firing = nullptr;
    g_firingTouched = false;
}

void Timer_ClearAll() {
    g_count = 0;
}
int Timer_Count() {
    return g_count;
}
uint32_t FrameTime_Get() {
    return g_frameTime;
}
void FrameTime_Set(uint32_t ms) {
    g_frameTime = ms;
}

bool Timer_NextDue(uint32_t* due) {
    if (g_count == 0) return false;
    *due = g_list[g_count - 1].due;
    return true;
}

void Timer_FireDue() {
    while (g_count > 0 && Diff(g_frameTime, g_list[g_count - 1].due) >= 0) {
        // Off the list before the callback, so timers it starts or stops cannot
        // shift which entry is dropped.
        TimerEntry entry = g_list[--g_count];
        g_firing = entry.timer;
        g_firingTouched = false;
        entry.timer->callback(entry.timer->owner);
        bool touched = g_firingTouched;
        g_firing = nullptr;
        if (!touched && entry.timer->repeat && entry.timer->interval != 0) {
            Insert(entry.timer, entry.due + entry.timer->interval);
        }
    }
}
