// Which pass of the frame is running. Code that may only emit display-list words while the frame
// renders (bitmap set-up) asks here instead of depending on the frame loop itself.
#pragma once

#include <cstdint>

enum FramePhase : uint8_t { FRAME_PHASE_IDLE = 1, FRAME_PHASE_UPDATE = 2, FRAME_PHASE_RENDER = 3 };

uint8_t FramePhase_Get();
void FramePhase_Set(uint8_t phase); // set by the frame loop; tests set it for phase-dependent code
