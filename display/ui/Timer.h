// Frame-driven timers: due times are compared with the frame time taken at
// the start of each update pass, and fired by the frame loop after the
// update pass.
#pragma once

#include <cstdint>

struct Timer {
    void* owner;
    void (*callback)(void* owner);
    uint32_t interval; // milliseconds
    uint8_t repeat;
};

constexpr int kTimerMax = 64;

void Timer_Init(Timer* timer);
void Timer_Start(Timer* timer);
void Timer_Stop(Timer* timer);
bool Timer_IsScheduled(const Timer* timer);

// Frame-loop side.
void Timer_ClearAll();
int Timer_Count();
void Timer_FireDue();
// The due time of the soonest timer; false when none is scheduled.
bool Timer_NextDue(uint32_t* due);
uint32_t FrameTime_Get();
void FrameTime_Set(uint32_t ms);

// Tests only: no timers, frame time 0, none firing.
void Timer_ResetForTest();
