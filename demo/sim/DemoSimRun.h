// Runs PanelDemo on the chip model: the program's own code over the virtual
// wire and clock, with every frame the co-processor displays rendered.
//
// With a frame budget the run is stopped after that many frames were shown,
// at the program's next sleep or host poll or as its next frame is shown,
// or once it has shown nothing new for idleStopMs of virtual time (the
// demos that draw once and then sleep, the snapshot demo waiting for its
// host); without one the sleeps and host polls take real time, as on the
// board.
#pragma once

#include "ChipModel.h"
#include "Frame.h"

#include <functional>
#include <string>

struct DemoSimOptions {
    std::string outDir; // PNG of every frame as frame-0001.png ...; empty: none
    int frames = -1;    // stop after this many frames; -1: run as the board does
    uint32_t idleStopMs = 10000;
    ChipOptions chip;
    // How a stop is carried out: the program raises SIGTERM (as a signal
    // stops PanelDemo); tests throw instead.
    std::function<void()> onStop;
    // Each displayed frame, numbered from 1, with the chip (frame log) and
    // the rendered picture.
    std::function<void(int number, ChipModel& chip, const simrender::Frame& frame)> onFrame;
    // Called once the chip model exists, before the program starts.
    std::function<void(ChipModel& chip)> onStart;
};

// PanelDemo's status, when the program returns by itself.
int DemoSim_Run(const DemoSimOptions& options, int argc, char** argv);
