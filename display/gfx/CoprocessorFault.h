// A co-processor that met an unknown command or a malformed stream stops
// with REG_CMD_READ at 0xFFF until the host resets it.  Waits detect that
// and recover instead of polling for ever.
#pragma once

#include <cstdint>

#include "GfxBus.h"

inline bool Coprocessor_IsFault(uint16_t readOffset) { return readOffset == kCoprocessorFault; }

// Prints one line, then holds REG_CPURESET, zeroes both ring offsets and
// releases the reset.
void Coprocessor_Recover(HalContext *ctx);
