// The co-processor at a set speed (ChipOptions::coprocessorBusBytesPerWord):
// the backlog it shows, the writers that wait for ring space, and the
// model's flag for bytes written over commands not yet read.
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <zlib.h>

namespace {

using Words = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

ChipOptions Speed(uint32_t busBytesPerWord, uint32_t commandWords = 0) {
    ChipOptions o;
    o.startActive = true;
    o.coprocessorBusBytesPerWord = busBytesPerWord;
    o.coprocessorCommandWords = commandWords;
    return o;
}

struct Rate : ::testing::Test {
    std::unique_ptr<SimRig> rig;
    HalContext ctx{};

    ChipModel& Start(const ChipOptions& options) {
        rig.reset(); // one rig on the wire at a time
        rig = std::make_unique<SimRig>(options);
        Hal_Init(&ctx);
        return rig->chip;
    }
    void Cmd(const Words& words) {
        Hal_StartCmdTransfer(&ctx);
        for (uint32_t w : words)
            Hal_Transfer32(&ctx, w);
        Hal_EndTransfer(&ctx);
    }
    uint16_t Space() { return Hal_Rd16(&ctx, REG_CMDB_SPACE); }
    uint16_t ReadOffset() { return Hal_Rd16(&ctx, REG_CMD_READ); }
    const FrameRecord& Log() { return rig->chip.CurrentFrame(); }
};

Words ColourWords(int n) {
    Words w;
    for (int i = 0; i < n; ++i)
        w.push_back(0x04000000u | uint32_t(i));
    return w;
}

// Half noise, half runs: compresses, but not below a few ring lengths.
Bytes Pattern(size_t n) {
    Bytes b(n);
    uint32_t state = 777;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        b[i] = (i / 64) % 2 ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>(i / 256);
    }
    return b;
}

TEST_F(Rate, DefaultRunsQueuedWorkAtOnce) {
    ChipModel& chip = Start(Speed(0));
    Cmd(ColourWords(200));
    EXPECT_EQ(Space(), 4092);
    EXPECT_EQ(ReadOffset(), 800);
    EXPECT_EQ(chip.RingBacklogPeak(), 0u);
}

TEST_F(Rate, BacklogShowsInTheRegistersAndDrainsInOrder) {
    ChipModel& chip = Start(Speed(8));
    // 803 bus bytes while words wait: 100 words earned, run as the frame ends.
    Cmd(ColourWords(200));
    EXPECT_EQ(chip.RingBacklogPeak(), 400u);
    // The space poll's own 6 bytes earn nothing until its frame ends.
    EXPECT_EQ(Space(), 4092 - 400);
    EXPECT_EQ(ReadOffset(), 400 + 4) << "the previous poll earned and ran one word";
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMD_WRITE), 800);
    uint16_t last = 0;
    int polls = 0;
    for (uint16_t now = ReadOffset(); now != 800; now = ReadOffset(), ++polls) {
        EXPECT_GE(now, last);
        EXPECT_EQ(now % 4, 0);
        last = now;
    }
    EXPECT_GT(polls, 50);
    EXPECT_EQ(Log().dlWords, ColourWords(200));
    EXPECT_EQ(chip.RingOverruns(), 0u);
}

TEST_F(Rate, CommandCostHoldsTheNextCommandBack) {
    // One word of work per bus byte; every command costs 60 more words.
    ChipModel& chip = Start(Speed(1, 60));
    Cmd({CMD_DLSTART, 0x04000001});
    int polls = 0;
    while (ReadOffset() == 0)
        ++polls;
    // Each 16-bit poll is 6 bus bytes: ten of them, less what the command's
    // own frame earned after its first word.
    EXPECT_GE(polls, 8);
    EXPECT_LE(polls, 10);
    Hal_WaitCmdIdle(&ctx);
    EXPECT_EQ(Log().dlWords, (Words{0x04000001}));
    EXPECT_EQ(chip.RingOverruns(), 0u);
}

// Hal_WrCmdBuf asks REG_CMDB_SPACE before every chunk: at a slow co-processor
// the ring fills, the writer waits, and nothing unread is overwritten.
TEST_F(Rate, WrCmdBufWaitsForSpaceOfASlowCoprocessor) {
    for (uint32_t speed : {4u, 48u}) {
        SCOPED_TRACE(speed);
        ChipModel& chip = Start(Speed(speed, 8));
        const Bytes raw = Pattern(12001);
        Cmd({CMD_MEMWRITE, 0x1000, uint32_t(raw.size())});
        Hal_WrCmdBuf(&ctx, raw.data(), uint32_t(raw.size()));
        Hal_WaitCmdIdle(&ctx);
        Bytes got(raw.size());
        chip.ReadBlock(0x1000, got.data(), uint32_t(got.size()));
        EXPECT_EQ(got, raw);

        // The page bitmaps' way: CMD_INFLATE, the stream, wait.
        const Bytes plain = Pattern(30000);
        uLongf size = compressBound(plain.size());
        Bytes packed(size);
        compress2(packed.data(), &size, plain.data(), plain.size(), 9);
        packed.resize(size);
        ASSERT_GT(packed.size(), 3 * 4096u);
        Cmd({CMD_INFLATE, 0x20000});
        Hal_WrCmdBuf(&ctx, packed.data(), uint32_t(packed.size()));
        Hal_WaitCmdIdle(&ctx);
        EXPECT_EQ(chip.LastDataEnd(), 0x20000 + plain.size());
        got.resize(plain.size());
        chip.ReadBlock(0x20000, got.data(), uint32_t(got.size()));
        EXPECT_EQ(got, plain);

        EXPECT_FALSE(chip.CoprocessorFaulted());
        EXPECT_EQ(chip.RingOverruns(), 0u);
        if (speed >= 32) {
            EXPECT_GE(chip.RingBacklogPeak(), 4000u) << "the ring really filled";
        }
    }
}

// The three ways a host can write over commands the co-processor has not
// read yet; each is flagged, and what a careful host does is not.
TEST_F(Rate, WritesOverUnreadCommandsAreFlagged) {
    {
        // One REG_CMDB_WRITE frame longer than the free space.
        ChipModel& chip = Start(Speed(100000));
        Cmd(ColourWords(1023));
        EXPECT_EQ(chip.RingOverruns(), 0u) << "exactly the free space";
        Cmd(ColourWords(2));
        EXPECT_EQ(chip.RingOverruns(), 8u);
    }
    {
        // Into RAM_CMD over the waiting words, as the demo's writer could.
        ChipModel& chip = Start(Speed(100000));
        Cmd(ColourWords(25)); // 100 bytes waiting at offset 0
        Hal_Wr32(&ctx, RAM_CMD + 100, 0x04000000);
        EXPECT_EQ(chip.RingOverruns(), 0u) << "behind the waiting words";
        Hal_Wr32(&ctx, RAM_CMD + 96, 0x04000000);
        EXPECT_EQ(chip.RingOverruns(), 4u);
    }
    {
        // REG_CMD_WRITE moved further than the free space.
        ChipModel& chip = Start(Speed(100000));
        Cmd(ColourWords(25));
        Hal_Wr32(&ctx, REG_CMD_WRITE, (100 + 3992) & 0xFFF);
        EXPECT_EQ(chip.RingOverruns(), 0u);
        Hal_Wr32(&ctx, REG_CMD_WRITE, (100 + 3992 + 8) & 0xFFF);
        EXPECT_EQ(chip.RingOverruns(), 8u);
    }
}

} // namespace
