/*
 * Holds the one bus context and the frame counter, and routes each display-list word to the frame
 * buffer while collecting, otherwise to the bus.
 */
#include "GfxContext.h"

#include "CmdBuffer.h"

namespace {
HalContext* g_hal = nullptr;
uint32_t g_frameCounter = 0;
} // namespace

void Gfx_SetHal(HalContext* ctx) {
    g_hal = ctx;
}
HalContext* Gfx_Hal() {
    return g_hal;
}

uint32_t Gfx_FrameCounter() {
    return g_frameCounter;
}
void Gfx_SetFrameCounter(uint32_t value) {
    g_frameCounter = value;
}

void Gfx_EmitDl(uint32_t word) {
    if (CmdBuffer_Collecting()) {
        CmdBuffer_Put32(word);
        return;
    }
    Hal_WrCmd32(g_hal, word);
}
