// Both start-ups against the chip model: the printed lines, the registers
// they leave, the waits, and the bounded give-up.
#include "BusPins.h"
#include "ChipAccess.h"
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

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// The texts are compared byte for byte, so letter case matters: the value read is printed in
// lower-case hex (7c), while the expected value after it is upper-case (7C).
const std::string kRegIdMiss = "REG_ID=0x00000000, expecting 0x0000007C\n";
const std::string kRegIdOk = "REG_ID=0x0000007c, expecting 0x0000007C\n";
const std::string kCpuResetMiss = "REG_CPURESET=0x01, expecting 0x00\n";
const std::string kCpuResetOk = "REG_CPURESET=0x00, expecting 0x00\n";
const std::string kChipId = "Chip ID = 0x00011308\n";

// Collects the length of each simulated delay while it lives. The clock holds a raw pointer to
// this object, so the destructor must unhook it, or a later delay would write into a dead vector.
// Where it is declared decides which waits are counted.
struct Waits {
    std::vector<uint32_t> ms;
    Waits() { SimClock_SetDelayObserver(&Waits::Record, this); }
    ~Waits() { SimClock_SetDelayObserver(nullptr, nullptr); }
    static void Record(void* user, uint32_t ms) { static_cast<Waits*>(user)->ms.push_back(ms); }
};

// Each count is how many reads of that register miss before the right value appears: 3 gives three
// miss lines and then the good one. With -1 the value still has not appeared after ten reads.
ChipOptions WithRegIdDelay(int reads, int cpuResetReads = 0) {
    ChipOptions o;
    o.regIdDelayReads = reads;
    o.cpuResetDelayReads = cpuResetReads;
    o.recordTransactions = true;
    return o;
}

// Hal_BringUp ends with Platform_InitOnce, which does the whole platform
// start the first time in a process: have that happen before the test looks.
void PlatformAlreadyStarted(SimRig& rig) {
    // The start-up runs with default options so that it neither meets nor uses up the delays the
    // test asked for; they are put back afterwards. Its output is captured and dropped, so it
    // cannot mix with the text under test.
    const ChipOptions saved = rig.chip.Options();
    rig.chip.Options() = ChipOptions();
    testing::internal::CaptureStdout();
    Platform_InitOnce();
    testing::internal::GetCapturedStdout();
    rig.chip.Options() = saved;
    // Leaves the chip powered off, so each caller has to raise the pin again before Hal_BringUp.
    MCU_PDlow();
}

TEST(BringUp, LateRegIdIsWaitedForFiveHundredMillisecondsApart) {
    SimRig rig(WithRegIdDelay(3, 2));
    Waits waits;
    MCU_Init(BusProgram::PanelDemo);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MCU_ChipBringUp(false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              kChipId + Repeat(kRegIdMiss, 3) + kRegIdOk + Repeat(kCpuResetMiss, 2) + kCpuResetOk);
    // Only the first eight waits are compared, so at least eight must have been recorded; whatever
    // follows them is not checked here.
    std::vector<uint32_t> head(waits.ms.begin(), waits.ms.begin() + 8);
    EXPECT_EQ(head, (std::vector<uint32_t>{20, 20, 500, 500, 500, 500, 500, 500}));
    EXPECT_EQ(rig.chip.Read8(REG_PWM_DUTY), 127);
}

TEST(BringUp, UnboundedWaitHasNoLimit) {
    // 25 misses is well past the ten at which the bounded form gives up, yet still finite, so the
    // loop can end.
    SimRig rig(WithRegIdDelay(25));
    MCU_Init(BusProgram::PanelDemo);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MCU_ChipBringUp(false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              kChipId + Repeat(kRegIdMiss, 25) + kRegIdOk + kCpuResetOk);
}

TEST(BringUp, BoundedGivesUpAfterTenMissesAndTouchesNothingElse) {
    struct Case {
        int regIdDelay, cpuResetDelay;
        int result;
        std::string output;
    };
    // Nine misses still pass because the tenth read succeeds; ten abort, even though an eleventh
    // read would have matched. The two registers are counted separately: in the last case four ID
    // misses do not shorten the ten tries for the CPU reset. The digit before "timed out" tells
    // which wait gave up.
    const std::vector<Case> cases = {
        {9, 0, 1, kChipId + Repeat(kRegIdMiss, 9) + kRegIdOk + kCpuResetOk},
        {10, 0, 0, kChipId + Repeat(kRegIdMiss, 10) + "1:timed out, aborting"},
        {-1, 0, 0, kChipId + Repeat(kRegIdMiss, 10) + "1:timed out, aborting"},
        {0, -1, 0, kChipId + kRegIdOk + Repeat(kCpuResetMiss, 10) + "2:timed out, aborting"},
        {4, 10, 0,
         kChipId + Repeat(kRegIdMiss, 4) + kRegIdOk + Repeat(kCpuResetMiss, 10) +
             "2:timed out, aborting"},
    };
    for (const Case& c : cases) {
        SimRig rig(WithRegIdDelay(c.regIdDelay, c.cpuResetDelay));
        MCU_Init(BusProgram::PanelDemo);
        // Drops the frames sent by MCU_Init, so the check below sees only what the bring-up itself
        // sent.
        rig.chip.ClearTransactions();
        testing::internal::CaptureStdout();
        EXPECT_EQ(MCU_ChipBringUp(true), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        if (c.result != 0) continue;
        // Only the ACTIVE frame and reads: no register was written.
        for (const BusTransaction& t : rig.chip.Transactions()) {
            // The lines below index the first three bytes, so a shorter frame must end the test
            // here.
            ASSERT_GE(t.mosi.size(), 3u);
            // The top two bits of the first byte give the kind of frame. A write to 0x302000
            // starts with 0xB0, which masks to 0x80 and fails; reads and the ACTIVE command leave
            // both bits clear.
            EXPECT_EQ(t.mosi[0] & 0xC0, 0) << "write frame to 0x" << std::hex << int(t.mosi[0])
                                           << int(t.mosi[1]) << int(t.mosi[2]);
        }
        // A completed bring-up leaves 127 here, so zero shows that it stopped before that step.
        EXPECT_EQ(rig.chip.Read8(REG_PWM_DUTY), 0);
        EXPECT_EQ(rig.chip.Read16(REG_HSIZE), 0);
        EXPECT_EQ(rig.chip.SwapCount(), 0u);
    }
}

TEST(BringUp, HalBringUpPrintsTheWakeUpLineOnceWhenIdIsThere) {
    TouchPatchFolder folder;
    folder.PutStandIn();
    SimRig rig;
    PlatformAlreadyStarted(rig);
    MCU_PDhigh(); // powered, waiting for ACTIVE, as after the direct start-up's pulse
    HalContext ctx;
    Hal_Init(&ctx);
    testing::internal::CaptureStdout();
    Hal_BringUp(&ctx);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EVE register ID after wake up 7c\n");
}

TEST(BringUp, HalBringUpLoopPrintsEachReadThenTheIdAgain) {
    TouchPatchFolder folder;
    folder.PutStandIn();
    SimRig rig(WithRegIdDelay(2));
    PlatformAlreadyStarted(rig);
    MCU_PDhigh();
    HalContext ctx;
    Hal_Init(&ctx);
    // Created after the platform start and Hal_Init, so only the waits of Hal_BringUp are
    // recorded.
    Waits waits;
    testing::internal::CaptureStdout();
    Hal_BringUp(&ctx);
    // Two reads miss but only one line shows 0: the first miss passes without a line. The loop
    // then prints 0 and 7c, and the closing line repeats 7c.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EVE register ID after wake up 0\n"
                                                      "EVE register ID after wake up 7c\n"
                                                      "EVE register ID after wake up 7c\n");
    // The two missed reads add two 100 ms waits to the 20, 20, 10, 300, 100 seen when the ID is
    // there at once.
    EXPECT_EQ(waits.ms, (std::vector<uint32_t>{20, 20, 10, 300, 100, 100, 100}));
}

TEST(BringUp, ChipIgnoresEverythingUntilActive) {
    SimRig rig(WithRegIdDelay(0));
    MCU_Init(BusProgram::PanelDemo);
    MCU_PDhigh();
    EXPECT_EQ(rig.chip.Power(), ChipPower::Sleep);
    MCU_Wr8(0x100, 0x55);
    EXPECT_EQ(MCU_Rd32(ROM_CHIPID), 0u);
    // Looks into the model directly, since a bus read returns 0 in this state whether or not the
    // write was dropped.
    EXPECT_EQ(rig.chip.Read8(0x100), 0);
    MCU_HostCommand(kHostActive, 0);
    EXPECT_EQ(rig.chip.Power(), ChipPower::Active);
    EXPECT_EQ(MCU_Rd32(ROM_CHIPID), kChipIdValue);
    MCU_PDlow();
    EXPECT_EQ(rig.chip.Power(), ChipPower::Off);
    EXPECT_EQ(MCU_Rd32(ROM_CHIPID), 0u);
}

// Without the panel maker's touch patch in the working folder the step is
// skipped with one line and the panel is brought up all the same.
TEST(BringUp, HalBringUpWithoutTouchPatchFileSkipsTheStepAndGoesOn) {
    TouchPatchFolder folder; // empty
    SimRig rig;
    PlatformAlreadyStarted(rig);
    MCU_PDhigh();
    HalContext ctx;
    Hal_Init(&ctx);
    Waits waits;
    testing::internal::CaptureStdout();
    Hal_BringUp(&ctx);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Touch patch skipped: cannot open touch_patch.bin: No such file or directory\n"
              "EVE register ID after wake up 7c\n");
    // Neither the command buffer nor the touch program's memory was touched, so the step was
    // skipped whole; the panel size and pixel clock below were still set.
    EXPECT_EQ(rig.chip.CmdWrite(), 0u);
    EXPECT_EQ(rig.chip.Read32(kTouchProgramAddress), 0u);
    EXPECT_EQ(rig.chip.Read16(REG_HSIZE), 320);
    EXPECT_EQ(rig.chip.Read16(REG_VSIZE), 240);
    EXPECT_EQ(rig.chip.Read8(REG_PCLK), 8);
    EXPECT_EQ(waits.ms, (std::vector<uint32_t>{20, 20, 10, 300, 100}));
}

} // namespace
