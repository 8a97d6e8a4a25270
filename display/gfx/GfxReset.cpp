/*
 * Nulls the bus context, then has each module restore its own state through its public functions.
 */
#include "GfxReset.h"

#include "Animation.h"
#include "CmdBuffer.h"
#include "DlState.h"
#include "GfxContext.h"
#include "Touch.h"

void Gfx_ResetForTest() {
    Gfx_SetHal(nullptr);
    Gfx_SetFrameCounter(0);
    Dl_SetCacheEnabled(true);
    Dl_Reset();
    Touch_Reset();
    Animation_ResetForTest();
    CmdBuffer_ResetForTest();
}
