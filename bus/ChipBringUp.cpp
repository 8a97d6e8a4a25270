// Direct start-up of the chip over the context-free layer.
#include "BusPins.h"
#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "PlatformTime.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr uint32_t kShortWaitMs = 20;
constexpr uint32_t kLongWaitMs = 500;
// Each miss costs kLongWaitMs, so a bounded wait gives up after about 5 s per register.
constexpr int kBoundedAttempts = 10;
constexpr int kBacklightSteps = 128;

// Direct start-up's panel timing, in the order it is written.
struct TimingWrite {
    uint32_t reg;
    uint16_t value;
};
// Both axes leave room for the offset: 70 + 320 = 390 of 408 clocks, and 13 + 240 = 253 of 263
// lines.
const TimingWrite kTiming16[] = {
    {REG_HSIZE, 320}, {REG_HCYCLE, 408}, {REG_HOFFSET, 70}, {REG_HSYNC0, 0}, {REG_HSYNC1, 10},
    {REG_VSIZE, 240}, {REG_VCYCLE, 263}, {REG_VOFFSET, 13}, {REG_VSYNC0, 0}, {REG_VSYNC1, 2},
};

// Reads `reg` until it shows `wanted`, printing each miss.  Bounded: after
// ten misses prints the give-up text and returns false.
bool WaitFor(uint32_t reg, uint8_t wanted, const char* line, bool bounded, const char* giveUp) {
    int attemptsLeft = kBoundedAttempts;
    for (;;) {
        uint8_t v = MCU_Rd8(reg);
        if (v == wanted) break;
        printf(line, static_cast<unsigned>(v));
        MCU_DelayMs(kLongWaitMs);
        // The counter moves only when bounded; otherwise the loop runs until the register matches.
        // The tenth miss still sleeps before giving up.
        if (bounded && --attemptsLeft == 0) {
            printf("%s", giveUp);
            return false;
        }
    }
    printf(line, static_cast<unsigned>(wanted));
    return true;
}

} // namespace

int MCU_ChipBringUp(bool bounded) {
    MCU_PDlow();
    MCU_DelayMs(kShortWaitMs);
    MCU_PDhigh();
    MCU_DelayMs(kShortWaitMs);

    MCU_HostCommand(kHostActive, 0);
    MCU_DelayMs(kLongWaitMs);

    // Printed for information only; the start-up is decided by the two waits below.
    printf("Chip ID = 0x%08" PRIx32 "\n", MCU_Rd32(ROM_CHIPID));

    if (!WaitFor(REG_ID, kRegIdValue, "REG_ID=0x%08x, expecting 0x0000007C\n", bounded,
                 "1:timed out, aborting"))
        return 0;
    if (!WaitFor(REG_CPURESET, 0, "REG_CPURESET=0x%02x, expecting 0x00\n", bounded,
                 "2:timed out, aborting"))
        return 0;

    // Keeps the backlight dark until the ramp at the end, when a picture is ready.
    MCU_Wr8(REG_PWM_DUTY, 0);
    // Read, then written back, so that only bit 15 changes. The level is set before the direction,
    // so the pin already has its value when it becomes an output.
    MCU_Wr16(REG_GPIOX, static_cast<uint16_t>(MCU_Rd16(REG_GPIOX) | 0x8000));
    MCU_Wr16(REG_GPIOX_DIR, static_cast<uint16_t>(MCU_Rd16(REG_GPIOX_DIR) | 0x8000));

    for (const TimingWrite& w : kTiming16)
        MCU_Wr16(w.reg, w.value);
    MCU_Wr8(REG_SWIZZLE, 2);
    MCU_Wr8(REG_PCLK_POL, 1);
    MCU_Wr16(REG_TOUCH_RZTHRESH, 1200);
    MCU_Wr8(REG_VOL_PB, 0);
    MCU_Wr8(REG_VOL_SOUND, 0);
    MCU_Wr16(REG_SOUND, 0x6000);

    // Words go to 0x300000, 0x300004 and 0x300008, all before the swap is requested.
    for (int i = 0; i < 3; ++i)
        MCU_Wr32(RAM_DL + 4 * i, kInitialDisplayList[i]);
    MCU_Wr32(REG_DLSWAP, 2);
    // The pixel clock starts only after the timing and the first list are in place.
    MCU_Wr8(REG_PCLK, 6);
    MCU_DelayMs(kShortWaitMs);

    // Duty runs from 0 to 127 and blocks for about 2.6 s.
    for (int duty = 0; duty < kBacklightSteps; ++duty) {
        MCU_Wr8(REG_PWM_DUTY, static_cast<uint8_t>(duty));
        MCU_DelayMs(kShortWaitMs);
    }
    return 1;
}
