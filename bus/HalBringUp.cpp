// The display controller's start-up on its HalContext.
#include "Hal.h"

#include "ChipRegisters.h"
#include "Platform.h"
#include "PlatformTime.h"
#include "TouchPatch.h"

#include <cstdio>

const DisplaySettings kPanelSettings = {
    /*hsize*/ 320, /*vsize*/ 240,  /*hcycle*/ 408, /*hoffset*/ 70, /*hsync0*/ 0,
    /*hsync1*/ 10, /*vcycle*/ 263, /*voffset*/ 13, /*vsync0*/ 0,   /*vsync1*/ 2,
    /*swizzle*/ 2, /*pclkPol*/ 0,  /*cspread*/ 1,  /*dither*/ 1,   /*pclk*/ 8,
};

DisplaySettings g_displaySettings = {};

void Hal_LoadTouchPatch(HalContext* ctx) {
    // No file, or not a touch patch: the pages use no touch, the start-up goes on.
    uint8_t patch[kTouchPatchSize];
    if (TouchPatch_Read(TouchPatch_Path(), patch) != 0) return;
    Hal_WrCmdBuf(ctx, patch, kTouchPatchSize);
    Hal_WaitCmdIdle(ctx);
}

namespace {

// One step of the start-up and the time the chip needs after it.
struct TimedStep {
    const char* what; // names the step for the reader; never printed
    void (*run)(HalContext* ctx);
    uint32_t waitMs;
};

void RunSteps(HalContext* ctx, const TimedStep* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (steps[i].run != nullptr) steps[i].run(ctx);
        if (steps[i].waitMs > 0) MCU_DelayMs(steps[i].waitMs);
    }
}

void SelectSingleSpi(HalContext* ctx) {
    Hal_SetSpiWidth(ctx, 0, 1);
}
void SelectExternalClock(HalContext* ctx) {
    Hal_HostCommand(ctx, kHostClkext);
}
void Activate(HalContext* ctx) {
    Hal_HostCommand(ctx, kHostActive);
}

// The power-down line itself is driven by the platform start; these are the
// times the chip is given on either side of it.
const TimedStep kPowerCycleSteps[] = {
    {"power held down", nullptr, 20},
    {"power up settles", nullptr, 20},
};

const TimedStep kWakeSteps[] = {
    {"power cycle", Hal_PowerCycle, 0},
    {"single SPI", SelectSingleSpi, 0},
    {"external clock starts", SelectExternalClock, 10},
    {"chip wakes", Activate, 300},
    {"touch patch runs", Hal_LoadTouchPatch, 100},
};

// Between two reads of REG_ID while the chip is not yet up.
constexpr uint32_t kRegIdPollMs = 100;

} // namespace

void Hal_PowerCycle(HalContext* ctx) {
    RunSteps(ctx, kPowerCycleSteps, sizeof kPowerCycleSteps / sizeof kPowerCycleSteps[0]);
}

void Hal_BringUp(HalContext* ctx) {
    RunSteps(ctx, kWakeSteps, sizeof kWakeSteps / sizeof kWakeSteps[0]);

    uint8_t v = Hal_Rd8(ctx, REG_ID);
    while (v != kRegIdValue) {
        v = Hal_Rd8(ctx, REG_ID);
        printf("EVE register ID after wake up %x\n", static_cast<unsigned>(v));
        MCU_DelayMs(kRegIdPollMs);
    }
    printf("EVE register ID after wake up %x\n", static_cast<unsigned>(kRegIdValue));

    g_displaySettings = kPanelSettings;
    const DisplaySettings& s = g_displaySettings;
    Hal_Wr16(ctx, REG_HCYCLE, s.hcycle);
    Hal_Wr16(ctx, REG_HOFFSET, s.hoffset);
    Hal_Wr16(ctx, REG_HSYNC0, s.hsync0);
    Hal_Wr16(ctx, REG_HSYNC1, s.hsync1);
    Hal_Wr16(ctx, REG_VCYCLE, s.vcycle);
    Hal_Wr16(ctx, REG_VOFFSET, s.voffset);
    Hal_Wr16(ctx, REG_VSYNC0, s.vsync0);
    Hal_Wr16(ctx, REG_VSYNC1, s.vsync1);
    Hal_Wr8(ctx, REG_SWIZZLE, s.swizzle);
    Hal_Wr8(ctx, REG_PCLK_POL, s.pclkPol);
    Hal_Wr16(ctx, REG_HSIZE, s.hsize);
    Hal_Wr16(ctx, REG_VSIZE, s.vsize);
    Hal_Wr16(ctx, REG_CSPREAD, s.cspread);
    Hal_Wr16(ctx, REG_DITHER, s.dither);

    Hal_Wr16(ctx, REG_GPIOX_DIR, 0xFFFF);
    Hal_Wr16(ctx, REG_GPIOX, 0xFFFF);

    uint8_t list[sizeof kInitialDisplayList];
    for (size_t i = 0; i < 3; ++i)
        for (size_t b = 0; b < 4; ++b)
            list[4 * i + b] = static_cast<uint8_t>(kInitialDisplayList[i] >> (8 * b));
    Hal_WrMem(ctx, RAM_DL, list, sizeof list);
    Hal_Wr8(ctx, REG_DLSWAP, 2);
    Hal_Wr8(ctx, REG_PCLK, s.pclk);

    Platform_InitOnce();
    Hal_SetSpiWidth(ctx, 0, 1);
    Platform_InitOnce();
}
