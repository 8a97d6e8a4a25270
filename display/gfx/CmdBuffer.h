// The co-processor words of one frame, collected in host memory while the
// frame loop builds it.  The loop sends the frame only when its words differ
// from the last frame sent, and then as bursts through REG_CMDB_WRITE
// (Hal_WrCmdBuf) instead of one chip-select frame per command.
#pragma once

#include <cstdint>

#include "GfxBus.h"

// Room for one frame; a frame that outgrows it is sent as it comes (below).
constexpr uint32_t kCmdBufferBytes = 8192;

// Null (the start): the emitters write each command in its own chip-select
// frame as they are called.  A context: they append to the buffer, and what
// overflows or is flushed goes to that context.
void CmdBuffer_SetCollecting(HalContext* ctx);
bool CmdBuffer_Collecting();

// Appends one word, or a string with its NUL and zero padding to a whole
// word (as Hal_TransferString sends it).  A buffer that fills up is sent to
// the chip at once, and the frame counts as changed.
void CmdBuffer_Put32(uint32_t word);
void CmdBuffer_PutString(const char* text);

// Sends what the frame collected so far, ahead of a write that must follow
// it on the chip (a bitmap streamed in the middle of the frame); the frame
// then counts as changed and the rest follows at its end.
void CmdBuffer_Flush();

// Bytes collected for the frame so far.
uint32_t CmdBuffer_Length();
// True unless the words equal those of the last frame sent (always true
// before the first send, after CmdBuffer_Forget and after an overflow).
bool CmdBuffer_Changed();
// Sends the collected words and keeps them as the last frame sent.
void CmdBuffer_Send(HalContext* ctx);
// Forgets the collected words (the chip keeps the last frame sent).
void CmdBuffer_Drop();
// The chip no longer shows what was sent: the next frame goes out whatever its words.
void CmdBuffer_Forget();

// Tests only: not collecting, nothing collected, nothing sent yet.
void CmdBuffer_ResetForTest();
