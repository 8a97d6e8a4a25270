#include "FrameLoop.h"

#include "Animation.h"
#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "FontHeights.h"
#include "GfxContext.h"
#include "GpuAlloc.h"
#include "Theme.h"
#include "Timer.h"
#include "Touch.h"
#include "Widget.h"

namespace {

const AppEntryPoints* g_app = nullptr;
bool g_idleRanInWait = false;
bool g_busyRequested = false;
bool g_busyShown = false;
// The loop's identity as owner of the busy spinner.
const char g_spinnerOwner = 0;

void AppIdle() {
    g_app->idle(g_app->app);
}

// Waits for the co-processor to drain the frame, idling meanwhile; a fault
// resets the co-processor and the loop goes on with the next frame.
void WaitForCoprocessor(HalContext* ctx) {
    g_idleRanInWait = false;
    for (;;) {
        uint16_t readOffset = Hal_Rd16(ctx, REG_CMD_READ);
        uint16_t writeOffset = Hal_Rd16(ctx, REG_CMD_WRITE);
        if (readOffset == kCoprocessorFault) {
            Hal_ResetCoprocessor(ctx);
            return;
        }
        if (readOffset == writeOffset) return;
        AppIdle();
        g_idleRanInWait = true;
    }
}

} // namespace

void Graphics_Startup(HalContext* ctx) {
    CoCmd_DlStart();
    Gfx_EmitDl(dl::ClearColorRgb(0x404040));
    Gfx_EmitDl(dl::Clear(1, 1, 1));
    Gfx_EmitDl(dl::ColorRgb(0xFFFFFF));
    Hal_Wr8(ctx, REG_TOUCH_ADC_MODE, 1);
    Hal_WaitCmdIdle(ctx);
    GpuAlloc_Init(GpuAlloc_Instance());
    FontHeights_Load(ctx);
}

void FrameLoop_ResetForTest() {
    g_app = nullptr;
    FramePhase_Set(FRAME_PHASE_IDLE);
    g_idleRanInWait = false;
    g_busyRequested = false;
    g_busyShown = false;
}

void FrameLoop_Begin(const AppEntryPoints* app) {
    g_app = app;
    Bitmap_ResetHandles();
    Dl_Reset();
    Gfx_SetFrameCounter(0);
    FrameTime_Set(TickTimer_Millis());
    Timer_ClearAll();
    g_busyRequested = false;
    g_busyShown = false;
    app->init(app->app);
    FramePhase_Set(FRAME_PHASE_IDLE);
    g_idleRanInWait = false;
}

void FrameLoop_Step() {
    HalContext* ctx = Gfx_Hal();
    if (!g_idleRanInWait) AppIdle();

    FramePhase_Set(FRAME_PHASE_UPDATE);
    FrameTime_Set(TickTimer_Millis());
    GpuAlloc_Sweep(GpuAlloc_Instance());
    Touch_Sample();
    g_app->update(g_app->app);
    Timer_FireDue();

    FramePhase_Set(FRAME_PHASE_RENDER);
    Hal_WrCmd32(ctx, CMD_DLSTART);
    Gfx_EmitDl(dl::ClearColorRgb(Theme_ClearColor()));
    Gfx_EmitDl(dl::ClearTag(255));
    Gfx_EmitDl(dl::Clear(1, 1, 1));
    g_app->render(g_app->app);

    if (g_busyRequested) {
        Dl_ColorRgb(~Theme_ClearColor() & 0xFFFFFF);
        Animation_Spinner(&g_spinnerOwner, kScreenWidth / 2, kScreenHeight / 2, 0, 0);
        g_busyRequested = false;
        g_busyShown = true;
    } else if (g_busyShown) {
        Animation_Stop(&g_spinnerOwner);
        g_busyShown = false;
    }

    Gfx_EmitDl(dl::Display());
    CoCmd_Swap();
    FramePhase_Set(FRAME_PHASE_IDLE);

    WaitForCoprocessor(ctx);

    Dl_Reset();
    Widget_FlushFreed();
    Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
    FramePhase_Set(FRAME_PHASE_IDLE);
}

void FrameLoop(const AppEntryPoints* app) {
    FrameLoop_Begin(app);
    for (;;)
        FrameLoop_Step();
}

void FrameLoop_Run(const AppEntryPoints* app, uint32_t frames) {
    FrameLoop_Begin(app);
    for (uint32_t i = 0; i < frames; ++i)
        FrameLoop_Step();
}

uint32_t FrameLoop_FrameCounter() {
    return Gfx_FrameCounter();
}
void FrameLoop_RequestBusy() {
    g_busyRequested = true;
}
