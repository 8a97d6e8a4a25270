// The frame cycle: one complete display list per turn, swapped onto the
// screen, then a wait for the co-processor during which the widgets idle.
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

// One-time steps after the chip bring-up: first display list, graphics
// memory allocator, ROM font heights.
void Graphics_Startup(HalContext* ctx);

// Never returns.
[[noreturn]] void FrameLoop(const AppEntryPoints* app);
// The same loop for a given number of frames (tests and the simulated
// programs); builds the application object first, like FrameLoop.
void FrameLoop_Run(const AppEntryPoints* app, uint32_t frames);
// Pieces of the loop: the set-up before the first frame, and one frame.
void FrameLoop_Begin(const AppEntryPoints* app);

// Tests only: no application, the idle phase, no busy request.
void FrameLoop_ResetForTest();
void FrameLoop_Step();

uint32_t FrameLoop_FrameCounter();
void FrameLoop_RequestBusy();
