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

void Hal_PowerCycle(HalContext* /*ctx*/) {
    MCU_DelayMs(20);
    MCU_DelayMs(20);
}

void Hal_LoadTouchPatch(HalContext* ctx) {
    Hal_WrCmdBuf(ctx, kTouchPatch, kTouchPatchSize);
    Hal_WaitCmdIdle(ctx);
}

void Hal_BringUp(HalContext* ctx) {
    Hal_PowerCycle(ctx);
    Hal_SetSpiWidth(ctx, 0, 1);

    Hal_HostCommand(ctx, HOST_CLKEXT);
    MCU_DelayMs(10);
    Hal_HostCommand(ctx, HOST_ACTIVE);
    MCU_DelayMs(300);

    Hal_LoadTouchPatch(ctx);
    MCU_DelayMs(100);

    uint8_t v = Hal_Rd8(ctx, REG_ID);
    while (v != kRegIdValue) {
        v = Hal_Rd8(ctx, REG_ID);
        printf("EVE register ID after wake up %x\n", static_cast<unsigned>(v));
        MCU_DelayMs(100);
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
