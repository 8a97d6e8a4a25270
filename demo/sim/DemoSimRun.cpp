#include "DemoSimRun.h"

#include "BusPins.h"
#include "ChipDraw.h"
#include "ChipRegisters.h"
#include "DemoHostLinkSim.h"
#include "PanelDemo.h"
#include "PngWriter.h"
#include "SimClock.h"
#include "SimWire.h"

#include <csignal>
#include <cstdio>
#include <time.h>

namespace {

struct Run {
    const DemoSimOptions* options = nullptr;
    ChipModel* chip = nullptr;
    int frames = 0;
    uint64_t lastFrameAt = 0;
    bool stopRequested = false;
    bool stopping = false;
};

Run* g_run = nullptr;

void RealSleep(uint32_t ms) {
    timespec t = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

void Stop() {
    if (g_run->stopping) return;
    g_run->stopping = true;
    if (g_run->options->onStop) {
        g_run->options->onStop();
        return;
    }
    std::fflush(stdout);
    std::raise(SIGTERM);
}

bool Budgeted() {
    return g_run->options->frames >= 0;
}

// Once the frames are shown the program stops at its next wait; idle past
// the limit counts as the end of what the demo will show.
void CheckIdle() {
    if (g_run->stopRequested || SimClock_Now() - g_run->lastFrameAt > g_run->options->idleStopMs)
        Stop();
}

void OnDelay(void*, uint32_t ms) {
    if (!Budgeted()) {
        RealSleep(ms);
        return;
    }
    CheckIdle();
}

void OnHostPoll() {
    if (!Budgeted()) {
        RealSleep(1);
        return;
    }
    SimClock_Advance(1);
    CheckIdle();
}

void OnSwap(const ChipModel& model, const simrender::Frame& frame) {
    // Frames of the co-processor count; the start-up's own REG_DLSWAP list
    // (no command in its log) does not.
    if (model.Frames().empty() || model.Frames().back().entries.empty()) return;
    // A demo that never sleeps is stopped as its next frame is shown, so
    // that what it printed after the last counted frame is out.
    if (g_run->stopRequested) {
        Stop();
        return;
    }
    const int number = ++g_run->frames;
    g_run->lastFrameAt = SimClock_Now();
    const DemoSimOptions& o = *g_run->options;
    if (!o.outDir.empty()) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/frame-%04d.png", o.outDir.c_str(), number);
        if (!simrender::Png_WriteFrame(frame, path))
            std::fprintf(stderr, "cannot write %s\n", path);
    }
    if (o.onFrame) o.onFrame(number, *g_run->chip, frame);
    if (Budgeted() && number >= o.frames) g_run->stopRequested = true;
}

struct RunScope {
    Run run;
    RunScope(const DemoSimOptions& options, ChipModel& chip) {
        run.options = &options;
        run.chip = &chip;
        g_run = &run;
        SimWire_Reset();
        SimClock_Reset();
        SimClock_SetDelayObserver(OnDelay, nullptr);
        g_demoHostPollHook = OnHostPoll;
    }
    ~RunScope() {
        SimClock_SetDelayObserver(nullptr, nullptr);
        g_demoHostPollHook = nullptr;
        g_run = nullptr;
    }
};

} // namespace

int DemoSim_Run(const DemoSimOptions& options, int argc, char** argv) {
    ChipOptions chipOptions = options.chip;
    chipOptions.logFrames = true;
    ChipModel chip(chipOptions);
    RunScope scope(options, chip);
    ChipDraw_SetFrameSink(chip, OnSwap);
    // CS_N idles high on the board (pulled up) before the program drives it.
    SimWire_Drive(kGpioCsN, 1);
    chip.AttachToWire();
    if (options.onStart) options.onStart(chip);
    const int status = PanelDemo_Main(argc, argv);
    chip.DetachFromWire();
    return status;
}
