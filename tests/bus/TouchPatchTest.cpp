// The touch patch: its layout, that its stream is the generator's program,
// and that the chip model runs it to the end.
#include "TouchPatch.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimRig.h"
#include "TouchProgram.h"

#include <gtest/gtest.h>

#include <vector>
#include <zlib.h>

namespace {

uint32_t Word(uint32_t offset) {
    return uint32_t(kTouchPatch[offset]) | uint32_t(kTouchPatch[offset + 1]) << 8 |
           uint32_t(kTouchPatch[offset + 2]) << 16 | uint32_t(kTouchPatch[offset + 3]) << 24;
}

constexpr uint32_t kStreamOffset = 24;

TEST(TouchPatch, LayoutIsResetInflateConfigureRelease) {
    EXPECT_EQ(sizeof kTouchPatch, 1172u);
    const uint32_t head[] = {0xFFFFFF1A, 0x302020, 4, 2, 0xFFFFFF22, 0x30B000};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Word(4 * i), head[i]) << i;
    const uint32_t tail[] = {0xFFFFFF1A, 0x302114, 4, 15, 0xFFFFFF1A, 0x302020, 4, 0};
    const uint32_t tailOffset = kStreamOffset + kTouchProgramZlibSize;
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Word(tailOffset + 4 * i), tail[i]) << i;
}

TEST(TouchPatch, StreamIs1116BytesInflatingToTheGeneratedProgram) {
    std::vector<uint8_t> program(kTouchProgramSize + 16);
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = const_cast<uint8_t*>(kTouchPatch + kStreamOffset);
    z.avail_in = kTouchPatchSize - kStreamOffset; // more than the stream: it must end by itself
    z.next_out = program.data();
    z.avail_out = static_cast<uInt>(program.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.total_in, kTouchProgramZlibSize);
    EXPECT_EQ(z.total_out, kTouchProgramSize);
    inflateEnd(&z);
    program.resize(kTouchProgramSize);

    TouchProgram generated;
    ASSERT_TRUE(TouchProgram_Generate(generated));
    EXPECT_EQ(program, generated.program);
    // The constant is exactly what the generator writes around its stream.
    std::vector<uint8_t> patch = TouchProgram_Patch(generated.stream);
    EXPECT_EQ(patch, std::vector<uint8_t>(kTouchPatch, kTouchPatch + kTouchPatchSize));
}

TEST(TouchPatch, ChipModelLoadsTheProgramAndReleasesTheEngine) {
    ChipOptions options;
    options.startActive = true;
    SimRig rig(options);
    HalContext ctx;
    Hal_Init(&ctx);
    Hal_LoadTouchPatch(&ctx);
    TouchProgram generated;
    ASSERT_TRUE(TouchProgram_Generate(generated));
    std::vector<uint8_t> loaded(kTouchProgramSize);
    rig.chip.ReadBlock(kTouchProgramAddress, loaded.data(), kTouchProgramSize);
    EXPECT_EQ(loaded, generated.program);
    EXPECT_EQ(rig.chip.Read32(REG_TOUCH_CONFIG_VALUE), 15u);
    EXPECT_EQ(rig.chip.Read32(REG_CPURESET), 0u);
    EXPECT_EQ(rig.chip.LastDataEnd(), kTouchProgramAddress + kTouchProgramSize);
    EXPECT_EQ(rig.chip.CmdRead(), kTouchPatchSize);
    const FrameRecord& log = rig.chip.CurrentFrame();
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_STREQ(log.entries[1].name, "CMD_INFLATE");
    EXPECT_EQ(log.entries[1].args, (std::vector<int64_t>{0x30B000}));
    EXPECT_EQ(log.entries[1].payloadBytes, kTouchProgramZlibSize);
    EXPECT_EQ(log.entries[3].args, (std::vector<int64_t>{0x302020, 4}));
}

} // namespace
