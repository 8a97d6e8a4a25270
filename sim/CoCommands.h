// Handlers of the co-processor command table (CoCommands.cpp).  Each takes
// the decoded call once its parameters are in the ring.
#pragma once

#include "CoCommand.h"

// Decoded and logged, no effect yet (drawing and the remaining commands come
// with the renderer).
CoStep Co_LogOnly(ChipModel& chip, const CoCall& call);

CoStep Co_DlStart(ChipModel& chip, const CoCall& call);  // REG_CMD_DL = 0
CoStep Co_Swap(ChipModel& chip, const CoCall& call);     // the built list is displayed
CoStep Co_MemWrite(ChipModel& chip, const CoCall& call); // ptr, num, then num bytes padded to 4
CoStep Co_MemZero(ChipModel& chip, const CoCall& call);  // ptr, num
CoStep Co_MemCpy(ChipModel& chip, const CoCall& call);   // dest, src, num
CoStep Co_Append(ChipModel& chip, const CoCall& call);   // ptr, num: display-list words from memory
CoStep Co_Inflate(ChipModel& chip, const CoCall& call);  // ptr, then a zlib stream
CoStep Co_GetPtr(ChipModel& chip, const CoCall& call);   // result: end of the last inflate
