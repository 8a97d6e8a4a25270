/*
 * Collects a frame's co-processor commands in memory, so that the caller can tell whether it
 * differs from the last frame sent. Words and strings are appended to one buffer, compared with
 * the other, and then either sent, which swaps the two, or dropped. A frame too big for one buffer
 * goes out in pieces and can no longer be compared.
 */
#include "CmdBuffer.h"

#include <cstring>

namespace {

// Two buffers: the frame being built and the last frame sent; a send swaps them.
uint8_t g_buffers[2][kCmdBufferBytes];
int g_building = 0;
uint32_t g_length = 0;
uint32_t g_sentLength = 0;
bool g_sentValid = false;
bool g_overflowed = false;
HalContext* g_collecting = nullptr; // where overflows and flushes go

void PutByte(uint8_t byte) {
    if (g_length == kCmdBufferBytes) CmdBuffer_Flush();
    g_buffers[g_building][g_length++] = byte;
}

} // namespace

void CmdBuffer_SetCollecting(HalContext* ctx) {
    g_collecting = ctx;
}

bool CmdBuffer_Collecting() {
    return g_collecting != nullptr;
}

void CmdBuffer_Flush() {
    if (g_length == 0 || !g_collecting) return;
    Hal_WrCmdBuf(g_collecting, g_buffers[g_building], g_length);
    g_length = 0;
    // Part of the frame has left the buffer, so CmdBuffer_Changed must answer true, and
    // CmdBuffer_Send must not keep the remaining tail for comparison.
    g_overflowed = true;
    g_sentValid = false;
}

void CmdBuffer_Put32(uint32_t word) {
    if (kCmdBufferBytes - g_length < 4) CmdBuffer_Flush();
    uint8_t* at = g_buffers[g_building] + g_length;
    // Lowest byte first on any host: 0x11223344 is stored as 44 33 22 11.
    at[0] = static_cast<uint8_t>(word);
    at[1] = static_cast<uint8_t>(word >> 8);
    at[2] = static_cast<uint8_t>(word >> 16);
    at[3] = static_cast<uint8_t>(word >> 24);
    g_length += 4;
}

void CmdBuffer_PutString(const char* text) {
    const uint32_t length = static_cast<uint16_t>(std::strlen(text));
    for (uint32_t i = 0; i < length; ++i)
        PutByte(static_cast<uint8_t>(text[i]));
    PutByte(0);
    // Pads to whole words: "abc" with its terminator is 4 bytes and needs nothing, "abcd" makes 5
    // and gets three more.
    for (uint32_t sent = length + 1; sent % 4 != 0; ++sent)
        PutByte(0);
}

uint32_t CmdBuffer_Length() {
    return g_length;
}

bool CmdBuffer_Changed() {
    if (!g_sentValid || g_overflowed || g_length != g_sentLength) return true;
    return std::memcmp(g_buffers[g_building], g_buffers[1 - g_building], g_length) != 0;
}

void CmdBuffer_Send(HalContext* ctx) {
    Hal_WrCmdBuf(ctx, g_buffers[g_building], g_length);
    g_sentValid = !g_overflowed;
    g_overflowed = false;
    g_sentLength = g_length;
    g_building = 1 - g_building;
    g_length = 0;
}

void CmdBuffer_Drop() {
    g_length = 0;
}

// Makes CmdBuffer_Changed answer true until a frame has been sent whole again.
void CmdBuffer_Forget() {
    g_sentValid = false;
}

void CmdBuffer_ResetForTest() {
    g_collecting = nullptr;
    g_building = 0;
    g_length = 0;
    g_sentLength = 0;
    g_sentValid = false;
    g_overflowed = false;
}
