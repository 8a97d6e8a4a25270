/*
 * Forwards animation commands to the co-processor and remembers which client started the last one.
 * A new start replaces the owner, so a late stop from the earlier client is ignored and the newer
 * animation keeps running.
 */
#include "Animation.h"

#include "CoCmd.h"
#include "DlState.h"

namespace {
const void* g_owner = nullptr;
}

void Animation_Spinner(const void* owner, int16_t x, int16_t y, uint16_t style, uint16_t scale) {
    g_owner = owner;
    Dl_VertexFormat(4);
    CoCmd_Spinner(x, y, style, scale);
}

void Animation_Screensaver(const void* owner) {
    g_owner = owner;
    CoCmd_Screensaver();
}

void Animation_Sketch(const void* owner, uint32_t xy, uint32_t wh, uint32_t ptr, uint16_t format) {
    g_owner = owner;
    // Each packed word holds the first value in its low half: xy 0x00200010 means x 16, y 32.
    CoCmd_Sketch(static_cast<int16_t>(xy & 0xFFFF), static_cast<int16_t>(xy >> 16),
                 static_cast<uint16_t>(wh & 0xFFFF), static_cast<uint16_t>(wh >> 16), ptr, format);
}

void Animation_Stop(const void* owner) {
    if (owner && owner != g_owner) return;
    CoCmd_Stop();
    g_owner = nullptr;
}

const void* Animation_Owner() {
    return g_owner;
}

void Animation_ResetForTest() {
    g_owner = nullptr;
}
