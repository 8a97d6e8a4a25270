// The display controller's whole start-up on the chip model: platform start
// (pins, direct bring-up) and Hal_BringUp, with every printed line, the
// registers they leave and the waits.  Alone in its program: the platform
// starts once per process.
#include "BusPins.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "Platform.h"
#include "SimRig.h"
#include "TouchPatch.h"
#include "TouchPatchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Waits {
    std::vector<uint32_t> ms;
    Waits() { SimClock_SetDelayObserver(&Waits::Record, this); }
    ~Waits() { SimClock_SetDelayObserver(nullptr, nullptr); }
    static void Record(void* user, uint32_t ms) { static_cast<Waits*>(user)->ms.push_back(ms); }
};

TEST(StartUp, DisplayControllerPrintsItsLinesAndProgramsThePanel) {
    Bus_ResetForTest();      // the one-time platform start runs again
    TouchPatchFolder folder; // the working folder holds the touch patch
    folder.PutStandIn();
    SimRig rig;
    Waits waits;
    HalContext ctx;
    testing::internal::CaptureStdout();
    Platform_InitOnce();
    Hal_Init(&ctx);
    Hal_BringUp(&ctx);
    Platform_InitOnce(); // does nothing any more
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using pins: SCK 138, MISO 140, MOSI 139, CS 113, PD 29, INT 30\n"
              "Chip ID = 0x00011308\n"
              "REG_ID=0x0000007c, expecting 0x0000007C\n"
              "REG_CPURESET=0x00, expecting 0x00\n"
              "EVE register ID after wake up 7c\n");

    const ChipModel& chip = rig.chip;
    struct Expect {
        uint32_t reg;
        uint32_t value;
    };
    for (Expect e : {Expect{REG_HSIZE, 320},
                     Expect{REG_VSIZE, 240},
                     Expect{REG_HCYCLE, 408},
                     Expect{REG_HOFFSET, 70},
                     Expect{REG_HSYNC1, 10},
                     Expect{REG_VCYCLE, 263},
                     Expect{REG_VOFFSET, 13},
                     Expect{REG_VSYNC1, 2},
                     Expect{REG_SWIZZLE, 2},
                     Expect{REG_PCLK_POL, 0},
                     Expect{REG_CSPREAD, 1},
                     Expect{REG_DITHER, 1},
                     Expect{REG_PCLK, 8},
                     Expect{REG_PWM_DUTY, 127},
                     Expect{REG_GPIOX, 0xFFFF},
                     Expect{REG_GPIOX_DIR, 0xFFFF},
                     Expect{REG_TOUCH_RZTHRESH, 1200},
                     Expect{REG_SOUND, 0x6000},
                     Expect{REG_SPI_WIDTH, 0},
                     Expect{REG_TOUCH_CONFIG_VALUE, 15},
                     Expect{REG_CPURESET, 0}})
        EXPECT_EQ(chip.Read32(e.reg), e.value) << std::hex << e.reg;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chip.Read32(RAM_DL + 4 * i), kInitialDisplayList[i]);
    EXPECT_EQ(chip.SwapCount(), 2u); // one REG_DLSWAP per start-up
    EXPECT_EQ(chip.Frames().back().displayList,
              (std::vector<uint32_t>(kInitialDisplayList, kInitialDisplayList + 3)));
    // The touch patch ran to its end on the co-processor.
    EXPECT_FALSE(chip.CoprocessorFaulted());
    EXPECT_EQ(chip.CmdRead(), kTouchPatchSize);
    EXPECT_EQ(chip.CmdWrite(), kTouchPatchSize);
    EXPECT_NE(chip.Read32(kTouchProgramAddress), 0u);

    EXPECT_EQ(g_displaySettings.hsize, 320);
    EXPECT_EQ(g_displaySettings.vsize, 240);
    EXPECT_EQ(ctx.state, kHalIdle);
    EXPECT_EQ(ctx.dummyBytes, 1);

    std::vector<uint32_t> expected = {20, 20, 500, 20};
    expected.insert(expected.end(), 128, 20);
    for (uint32_t ms : {20u, 20u, 10u, 300u, 100u})
        expected.push_back(ms);
    EXPECT_EQ(waits.ms, expected);
    EXPECT_EQ(SimClock_Now(), 3570u);
    for (int gpio : {kGpioSck, kGpioMiso, kGpioMosi, kGpioCsN, kGpioPdN})
        EXPECT_TRUE(SimWire_IsExported(gpio));
    EXPECT_FALSE(SimWire_IsExported(kGpioInt));
}

} // namespace
