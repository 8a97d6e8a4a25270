// The frame cycle: each turn builds one complete display list and, in the
// every-frame mode, swaps it onto the screen and waits for the co-processor
// while the widgets idle.  In the economy mode (the default) the turn
// collects its co-processor words in host memory and sends them, as bursts,
// only when they differ from the last frame sent; a turn that sent nothing
// is followed by a sleep until something can change the picture.
#pragma once

#include <cstdint>

#include "FramePhase.h"
#include "GfxBus.h"

// The application's entry points (its object, construction, and the three
// per-frame passes over the active pages).
struct AppEntryPoints {
    void* app;
    void (*init)(void* app);
    void (*update)(void* app);
    void (*render)(void* app);
    void (*idle)(void* app);
};

enum FrameMode : uint8_t {
    kFrameEconomy = 0,    // changed frames only, bursts, sleeps between
    kFrameEveryFrame = 1, // every turn sent word by word, co-processor polled
};

// One-time steps after the chip bring-up: first display list, graphics
// memory allocator, ROM font heights.
void Graphics_Startup(HalContext* ctx);

// Never returns.
[[noreturn]] void FrameLoop(const AppEntryPoints* app);
// The same loop for a given number of turns (tests and the simulated
// programs); builds the application object first, like FrameLoop.
void FrameLoop_Run(const AppEntryPoints* app, uint32_t frames);
// Pieces of the loop: the set-up before the first frame, one frame, and one
// turn as FrameLoop runs it (the frame, then the sleep of FrameLoop_SleepMs).
void FrameLoop_Begin(const AppEntryPoints* app);
void FrameLoop_Turn();

// Economy unless set otherwise; before FrameLoop_Begin or between two turns.
void FrameLoop_SetMode(FrameMode mode);
FrameMode FrameLoop_Mode();
// How long the loop sleeps after the frame just run: 0 when that frame was
// sent (or in the every-frame mode), else until the soonest timer is due,
// at most one panel frame period.  Status from the link ends it early.
uint32_t FrameLoop_SleepMs();
// One refresh of the panel in whole milliseconds (from its timing).
uint32_t FrameLoop_PanelPeriodMs();

// Tests only: no application, the idle phase, no busy request, economy
// mode, nothing sent.
void FrameLoop_ResetForTest();
void FrameLoop_Step();

uint32_t FrameLoop_FrameCounter();
// Frames that went to the chip since FrameLoop_Begin.
uint32_t FrameLoop_FramesSent();
// Whether the last FrameLoop_Step sent its frame.
bool FrameLoop_LastFrameSent();
void FrameLoop_RequestBusy();
