/*
 * Calls each module's own reset in turn, starting with the freed widgets, so a test sees no state
 * from an earlier one.
 */
#include "UiReset.h"

#include "Bitmap.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GfxReset.h"
#include "GpuAlloc.h"
#include "Theme.h"
#include "Timer.h"
#include "Widget.h"

void Ui_ResetForTest() {
    Widget_FlushFreed();
    Timer_ResetForTest();
    GpuAlloc_Init(GpuAlloc_Instance());
    Bitmap_ResetHandles();
    Theme_SetCurrent(nullptr);
    FontHeights_ResetForTest();
    FrameLoop_ResetForTest();
    Gfx_ResetForTest();
}
