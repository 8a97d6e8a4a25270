#include "FrameLoop.h"

#include "Animation.h"
#include "Bitmap.h"
#include "CmdBuffer.h"
#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "FontHeights.h"
#include "GfxContext.h"
#include "GpuAlloc.h"
#include "PlatformWake.h"
#include "Theme.h"
#include "Timer.h"
#include "Touch.h"
#include "Widget.h"

namespace {

// Between two reads while the co-processor still works on a sent frame.
constexpr uint32_t kCoprocessorPollMs = 1;
// The chip's system clock, which REG_PCLK divides into the pixel clock.
constexpr uint32_t kSystemClockKHz = 60000;

const AppEntryPoints* g_app = nullptr;
FrameMode g_mode = kFrameEconomy;
bool g_idleRanInWait = false;
bool g_busyRequested = false;
bool g_busyShown = false;
bool g_lastFrameSent = false;
uint32_t g_framesSent = 0;
// Write frames on the bus right after the loop's last send: any other write
// since (a bitmap upload, a register, a co-processor reset) changed what the
// chip holds, so the next frame goes out whatever its words.
uint32_t g_writesAfterSend = 0;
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

// The same wait with one read per poll (the free space reads 4092 only on
// an empty ring, never after a fault, whose read offset 0xFFF is not a
// multiple of 4) and a pause between polls instead of a run of bus reads.
void WaitForCoprocessorPaced(HalContext* ctx) {
    g_idleRanInWait = false;
    for (;;) {
        if (Hal_Rd16(ctx, REG_CMDB_SPACE) == kCmdRingSpace) return;
        if (Hal_Rd16(ctx, REG_CMD_READ) == kCoprocessorFault) {
            Hal_ResetCoprocessor(ctx);
            return;
        }
        AppIdle();
        g_idleRanInWait = true;
        MCU_DelayMs(kCoprocessorPollMs);
    }
}

// Economy: the collected frame goes out when it differs from the last one
// sent or when something else wrote the chip; returns whether it was sent.
bool EndCollectedFrame(HalContext* ctx) {
    const bool chipWritten = Hal_WriteFrames() != g_writesAfterSend;
    if (!chipWritten && !CmdBuffer_Changed()) {
        CmdBuffer_Drop();
        g_idleRanInWait = false;
        return false;
    }
    CmdBuffer_Send(ctx);
    g_writesAfterSend = Hal_WriteFrames();
    WaitForCoprocessorPaced(ctx);
    return true;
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
    g_mode = kFrameEconomy;
    FramePhase_Set(FRAME_PHASE_IDLE);
    g_idleRanInWait = false;
    g_busyRequested = false;
    g_busyShown = false;
    g_lastFrameSent = false;
    g_framesSent = 0;
    g_writesAfterSend = 0;
    CmdBuffer_SetCollecting(nullptr);
}

void FrameLoop_SetMode(FrameMode mode) {
    g_mode = mode;
    // Between two turns of a running loop (the bench compares both modes on
    // one page): words go where the new mode wants them, and the economy
    // loop sends its first frame whatever it holds.
    if (!g_app) return;
    CmdBuffer_Drop();
    CmdBuffer_Forget();
    CmdBuffer_SetCollecting(mode == kFrameEconomy ? Gfx_Hal() : nullptr);
}

FrameMode FrameLoop_Mode() {
    return g_mode;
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
    g_lastFrameSent = false;
    g_framesSent = 0;
    // The first frame goes out whatever it holds.
    CmdBuffer_Drop();
    CmdBuffer_Forget();
    CmdBuffer_SetCollecting(g_mode == kFrameEconomy ? Gfx_Hal() : nullptr);
    app->init(app->app);
    FramePhase_Set(FRAME_PHASE_IDLE);
    g_idleRanInWait = false;
}

void FrameLoop_Step() {
    HalContext* ctx = Gfx_Hal();
    const bool everyFrame = g_mode == kFrameEveryFrame;
    if (!g_idleRanInWait) AppIdle();

    FramePhase_Set(FRAME_PHASE_UPDATE);
    FrameTime_Set(TickTimer_Millis());
    GpuAlloc_Sweep(GpuAlloc_Instance());
    // Touchable elements sample on their own as well; without any, the
    // economy loop leaves the touch registers alone.
    if (everyFrame || Touch_InUse()) Touch_Sample();
    g_app->update(g_app->app);
    Timer_FireDue();

    FramePhase_Set(FRAME_PHASE_RENDER);
    CoCmd_DlStart();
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

    if (everyFrame) {
        WaitForCoprocessor(ctx);
        g_lastFrameSent = true;
    } else {
        g_lastFrameSent = EndCollectedFrame(ctx);
    }
    if (g_lastFrameSent) ++g_framesSent;

    Dl_Reset();
    Widget_FlushFreed();
    Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
    FramePhase_Set(FRAME_PHASE_IDLE);
}

uint32_t FrameLoop_PanelPeriodMs() {
    const DisplaySettings& s = g_displaySettings.hcycle != 0 ? g_displaySettings : kPanelSettings;
    const uint32_t pclk = s.pclk != 0 ? s.pclk : 1;
    const uint32_t ms = uint32_t(s.hcycle) * s.vcycle * pclk / kSystemClockKHz;
    return ms != 0 ? ms : 1;
}

uint32_t FrameLoop_SleepMs() {
    if (g_mode == kFrameEveryFrame || g_lastFrameSent) return 0;
    uint32_t ms = FrameLoop_PanelPeriodMs();
    uint32_t due = 0;
    if (Timer_NextDue(&due)) {
        const int32_t left = static_cast<int32_t>(due - TickTimer_Millis());
        if (left <= 0) return 0;
        if (static_cast<uint32_t>(left) < ms) ms = static_cast<uint32_t>(left);
    }
    return ms;
}

void FrameLoop_Turn() {
    FrameLoop_Step();
    const uint32_t ms = FrameLoop_SleepMs();
    if (ms != 0) PlatformWake_Sleep(ms);
}

void FrameLoop(const AppEntryPoints* app) {
    FrameLoop_Begin(app);
    for (;;)
        FrameLoop_Turn();
}

void FrameLoop_Run(const AppEntryPoints* app, uint32_t frames) {
    FrameLoop_Begin(app);
    for (uint32_t i = 0; i < frames; ++i)
        FrameLoop_Turn();
}

uint32_t FrameLoop_FrameCounter() {
    return Gfx_FrameCounter();
}
uint32_t FrameLoop_FramesSent() {
    return g_framesSent;
}
bool FrameLoop_LastFrameSent() {
    return g_lastFrameSent;
}
void FrameLoop_RequestBusy() {
    g_busyRequested = true;
}
