/*
 * Zeroes both ring offsets while reset is held, so the co-processor restarts on an empty ring.
 */
#include "CoprocessorFault.h"

#include <cstdio>

void Coprocessor_Recover(HalContext *ctx) {
  std::printf("Co-processor fault, resetting the co-processor\n");
  Hal_Wr8(ctx, REG_CPURESET, 1);
  Hal_Wr16(ctx, REG_CMD_READ, 0);
  Hal_Wr16(ctx, REG_CMD_WRITE, 0);
  Hal_Wr8(ctx, REG_CPURESET, 0);
}
