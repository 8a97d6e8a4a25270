/*
 * Holds the running phase in one plain byte, idle until first set.
 */
#include "FramePhase.h"

namespace {

uint8_t g_phase = FRAME_PHASE_IDLE;

} // namespace

uint8_t FramePhase_Get() {
    return g_phase;
}

void FramePhase_Set(uint8_t phase) {
    g_phase = phase;
}
