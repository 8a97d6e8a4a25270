// The chip model seen from the bus: memory map, registers, the command ring,
// the co-processor commands it runs, the frame log and the backdoor.
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Words = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

ChipOptions Started() {
    ChipOptions o;
    o.startActive = true;
    return o;
}

struct Chip : ::testing::Test {
    SimRig rig{Started()};
    HalContext ctx{};
    void SetUp() override { Hal_Init(&ctx); }

    // One command with its parameter words in one frame at REG_CMDB_WRITE.
    void Cmd(const Words& words) {
        Hal_StartCmdTransfer(&ctx);
        for (uint32_t w : words)
            Hal_Transfer32(&ctx, w);
        Hal_EndTransfer(&ctx);
    }
    void CmdBytes(const Bytes& bytes) {
        Hal_StartCmdTransfer(&ctx);
        for (uint8_t b : bytes)
            Hal_Transfer8(&ctx, b);
        Hal_EndTransfer(&ctx);
    }
    const FrameRecord& Log() { return rig.chip.CurrentFrame(); }
    uint16_t CmdReadReg() { return Hal_Rd16(&ctx, REG_CMD_READ); }
};

Bytes Deflate(const Bytes& data) {
    uLongf size = compressBound(data.size());
    Bytes out(size);
    compress2(out.data(), &size, data.data(), data.size(), 9);
    out.resize(size);
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

// Half noise, half runs: compresses, but not below a few ring lengths.
Bytes Pattern(size_t n) {
    Bytes b(n);
    uint32_t state = 12345;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        b[i] = (i / 64) % 2 ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>(i / 256);
    }
    return b;
}

TEST_F(Chip, MemoryMapAndFixedValues) {
    EXPECT_EQ(Hal_Rd32(&ctx, ROM_CHIPID), 0x00011308u);
    EXPECT_EQ(Hal_Rd8(&ctx, REG_ID), 0x7C);
    EXPECT_EQ(Hal_Rd8(&ctx, REG_CPURESET), 0);
    EXPECT_EQ(Hal_Rd32(&ctx, REG_TOUCH_SCREEN_XY), 0x80008000u);
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMDB_SPACE), 4092);
    // RAM_G ends at 1 MiB; the top byte of the space is reachable too.
    Hal_Wr8(&ctx, RAM_G_SIZE - 1, 0xAB);
    EXPECT_EQ(Hal_Rd8(&ctx, RAM_G_SIZE - 1), 0xAB);
    // The font ROM does not take writes.
    const uint32_t table = Hal_Rd32(&ctx, ROM_FONTROOT);
    Hal_Wr32(&ctx, table, 0xFFFFFFFF);
    EXPECT_NE(Hal_Rd32(&ctx, table), 0xFFFFFFFFu);
}

TEST_F(Chip, FontTableHasTheRealHeightsAndFitsTheRom) {
    const uint32_t table = Hal_Rd32(&ctx, ROM_FONTROOT);
    EXPECT_GE(table, ROM_FONT);
    EXPECT_LE(table + 19 * 148, ROM_FONTROOT);
    const uint8_t heights[19] = {8,  8,  16, 16, 13, 17, 20, 22, 29, 38,
                                 16, 20, 25, 28, 36, 49, 63, 83, 108};
    for (int i = 0; i < 19; ++i) {
        const uint32_t block = table + 148 * i;
        const uint32_t stride = Hal_Rd32(&ctx, block + 132);
        const uint32_t height = Hal_Rd32(&ctx, block + 140);
        const uint32_t glyphs = Hal_Rd32(&ctx, block + 144);
        EXPECT_EQ(height, heights[i]) << "font " << 16 + i;
        EXPECT_NE(Hal_Rd8(&ctx, block + '0'), 0) << "font " << 16 + i;
        // Cells of the printable characters lie in the font ROM.
        EXPECT_GE(glyphs + 32 * stride * height, ROM_FONT) << "font " << 16 + i;
        EXPECT_LE(glyphs + 128 * stride * height, ROM_FONTROOT) << "font " << 16 + i;
    }
}

TEST_F(Chip, DisplayListWordsAndSwapMakeAFrame) {
    Cmd({CMD_DLSTART});
    Cmd({0x02102030, 0x26000007});
    Cmd({0x00000000, CMD_SWAP});
    ASSERT_EQ(rig.chip.Frames().size(), 1u);
    const FrameRecord& f = rig.chip.Frames().back();
    EXPECT_TRUE(f.swapped);
    EXPECT_EQ(f.dlWords, (Words{0x02102030, 0x26000007, 0}));
    EXPECT_EQ(f.displayList, (Words{0x02102030, 0x26000007, 0}));
    ASSERT_EQ(f.entries.size(), 5u);
    EXPECT_STREQ(f.entries[0].name, "CMD_DLSTART");
    EXPECT_TRUE(f.entries[1].isDisplayList);
    EXPECT_EQ(f.entries[1].word, 0x02102030u);
    EXPECT_STREQ(f.entries[4].name, "CMD_SWAP");
    EXPECT_EQ(Hal_Rd32(&ctx, REG_CMD_DL), 12u);
    EXPECT_EQ(Hal_Rd32(&ctx, REG_FRAMES), 1u);
    EXPECT_EQ(Hal_Rd32(&ctx, RAM_DL + 4), 0x26000007u);
    // The next frame starts over at REG_CMD_DL 0.
    Cmd({CMD_DLSTART, 0x04FFFFFF});
    EXPECT_EQ(Hal_Rd32(&ctx, RAM_DL), 0x04FFFFFFu);
    EXPECT_EQ(Log().number, 1u);
    EXPECT_FALSE(Log().swapped);
}

TEST_F(Chip, SwapHookSeesTheDisplayedList) {
    Words seen;
    rig.chip.SetSwapHook([&](ChipModel&, const uint32_t* list, uint32_t words) {
        EXPECT_EQ(words, 2048u);
        seen.assign(list, list + 3);
    });
    // The start-up path: list written to RAM_DL, then REG_DLSWAP.
    const uint8_t list[12] = {0, 0, 0, 2, 7, 0, 0, 0x26, 0, 0, 0, 0};
    Hal_WrMem(&ctx, RAM_DL, list, sizeof list);
    Hal_Wr8(&ctx, REG_DLSWAP, 2);
    EXPECT_EQ(seen, (Words{0x02000000, 0x26000007, 0}));
    EXPECT_EQ(Hal_Rd8(&ctx, REG_DLSWAP), 0); // done
    EXPECT_EQ(rig.chip.SwapCount(), 1u);
}

TEST_F(Chip, ParametersAreDecodedBySignature) {
    // CMD_TEXT x|y, font|options, "Text!" with its NUL and two zeros.
    Cmd({0xFFFFFF0C, uint32_t(uint16_t(-5)) | 20u << 16, 28u | 1536u << 16, 0x74786554,
         0x00000021});
    // CMD_NUMBER x|y, font|options, n.
    Cmd({0xFFFFFF2E, 10u | 300u << 16, 30u | 0u << 16, uint32_t(-42)});
    // CMD_TRACK x|y, w|h, tag (one half in its own word).
    Cmd({0xFFFFFF2C, 1u | 2u << 16, 3u | 4u << 16, 0xFFFF0005});
    ASSERT_EQ(Log().entries.size(), 3u);
    const CoLogEntry& text = Log().entries[0];
    EXPECT_STREQ(text.name, "CMD_TEXT");
    EXPECT_EQ(text.args, (std::vector<int64_t>{-5, 20, 28, 1536}));
    EXPECT_EQ(text.text, "Text!");
    EXPECT_EQ(Log().entries[1].args, (std::vector<int64_t>{10, 300, 30, 0, -42}));
    EXPECT_EQ(Log().entries[2].args, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rig.chip.CmdRead(), 20u + 16 + 16);
    EXPECT_EQ(Log().Commands(0xFFFFFF0C).size(), 1u);
}

TEST_F(Chip, CommandSplitAcrossFramesRunsWhenComplete) {
    CmdBytes({0x0C, 0xFF, 0xFF, 0xFF, 1, 0, 2, 0, 26, 0, 0, 0, 'a', 'b'});
    EXPECT_TRUE(Log().entries.empty());
    EXPECT_EQ(CmdReadReg(), 0);
    CmdBytes({'c', 'd', 0, 0});
    EXPECT_TRUE(Log().entries.empty()); // the NUL is here, the rest of its word is not
    EXPECT_EQ(CmdReadReg(), 0);
    CmdBytes({0, 0});
    ASSERT_EQ(Log().entries.size(), 1u);
    EXPECT_EQ(Log().entries[0].text, "abcd");
    EXPECT_EQ(CmdReadReg(), 20);
}

TEST_F(Chip, MemWriteZeroCopyAndAppend) {
    // MEMWRITE 6 bytes (padded to 8), split over two frames.
    CmdBytes({0x1A, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0, 0, 6, 0, 0, 0, 1, 2, 3});
    CmdBytes({4, 5, 6, 0xAA, 0xAA, 0xEE});
    EXPECT_EQ(CmdReadReg(), 20); // payload done, the next word not yet complete
    CmdBytes({0xEE, 0xEE, 0xEE});
    Bytes got(8);
    rig.chip.ReadBlock(0x1000, got.data(), 8);
    EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5, 6, 0, 0})); // padding is not written
    EXPECT_EQ(CmdReadReg(), 24);
    EXPECT_EQ(Log().entries[0].payloadBytes, 8u);
    // The 0xEE word after the payload is a display-list word.
    ASSERT_EQ(Log().entries.size(), 2u);
    EXPECT_EQ(Log().entries[1].word, 0xEEEEEEEEu);

    Cmd({0xFFFFFF1D, 0x2002, 0x1000, 6}); // MEMCPY dest, src, num
    rig.chip.ReadBlock(0x2000, got.data(), 8);
    EXPECT_EQ(got, (Bytes{0, 0, 1, 2, 3, 4, 5, 6}));
    Cmd({0xFFFFFF1C, 0x2003, 3}); // MEMZERO
    rig.chip.ReadBlock(0x2000, got.data(), 8);
    EXPECT_EQ(got, (Bytes{0, 0, 1, 0, 0, 0, 5, 6}));

    // APPEND copies display-list words from RAM_G at REG_CMD_DL.
    rig.chip.Write32(0x3000, 0x04112233);
    rig.chip.Write32(0x3004, 0x10000080);
    Cmd({CMD_DLSTART, 0x26000007, 0xFFFFFF1E, 0x3000, 8, 0x00000000});
    EXPECT_EQ(rig.chip.Read32(RAM_DL + 4), 0x04112233u);
    EXPECT_EQ(rig.chip.Read32(RAM_DL + 8), 0x10000080u);
    EXPECT_EQ(rig.chip.Read32(RAM_DL + 12), 0u);
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMD_DL), 16);
}

TEST_F(Chip, InflateStreamsThroughTheRingAndGetPtrReportsTheEnd) {
    // Larger than the ring: it must be consumed while it arrives.
    const Bytes data = Pattern(40000);
    const Bytes z = Deflate(data);
    ASSERT_GT(z.size(), 4096u);
    Cmd({CMD_INFLATE, 0x8000});
    Hal_WrCmdBuf(&ctx, z.data(), static_cast<uint32_t>(z.size()));
    Cmd({0xFFFFFF23, 0}); // GETPTR
    const uint16_t end = Hal_WaitCmdIdle(&ctx);
    Bytes got(data.size());
    rig.chip.ReadBlock(0x8000, got.data(), static_cast<uint32_t>(got.size()));
    EXPECT_EQ(got, data);
    // The result word sits where the host sent its placeholder.
    EXPECT_EQ(rig.chip.Read32(RAM_CMD + ((end - 4) & 0xFFF)), 0x8000u + data.size());
    const auto getptr = Log().Commands(0xFFFFFF23);
    ASSERT_EQ(getptr.size(), 1u);
    EXPECT_EQ(getptr[0]->args, (std::vector<int64_t>{int64_t(0x8000 + data.size())}));
    EXPECT_EQ(Log().Commands(CMD_INFLATE)[0]->payloadBytes, z.size());
    EXPECT_FALSE(rig.chip.CoprocessorFaulted());
}

TEST_F(Chip, FaultsOnUnknownCommandAndBadStreamUntilReset) {
    struct Case {
        const char* what;
        Words words;
    };
    const Case cases[] = {
        {"unknown command word", {0xFFFFFF99}},
        {"malformed zlib stream", {CMD_INFLATE, 0, 0xDEADBEEF, 0xDEADBEEF}},
        {"memwrite past the end of memory", {CMD_MEMWRITE, 0x3FFFFE, 8}},
    };
    for (const Case& c : cases) {
        Cmd(c.words);
        Cmd({0x04000000}); // never runs
        EXPECT_TRUE(rig.chip.CoprocessorFaulted()) << c.what;
        EXPECT_EQ(CmdReadReg(), 0xFFF) << c.what;
        // Recovery: hold the co-processor in reset, release it.
        Hal_Wr8(&ctx, REG_CPURESET, 1);
        Hal_Wr8(&ctx, REG_CPURESET, 0);
        EXPECT_FALSE(rig.chip.CoprocessorFaulted()) << c.what;
        EXPECT_EQ(CmdReadReg(), 0) << c.what;
        EXPECT_EQ(Hal_Rd16(&ctx, REG_CMD_WRITE), 0) << c.what;
        Cmd({0x04000001});
        EXPECT_EQ(Hal_WaitCmdIdle(&ctx), 4) << c.what;
    }
    rig.chip.InjectCoprocessorFault();
    EXPECT_EQ(rig.chip.Register(REG_CMD_READ), 0xFFFu);
}

TEST_F(Chip, BusyCoprocessorShowsTheOldOffsetForSomePolls) {
    rig.chip.Options().coprocessorBusyPolls = 3;
    Cmd({CMD_DLSTART});
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(CmdReadReg(), 0) << poll;
    EXPECT_EQ(CmdReadReg(), 4);
    // A read that ends just before REG_CMD_READ is no poll of it.
    Cmd({0x04000000});
    for (int i = 0; i < 5; ++i)
        Hal_Rd32(&ctx, REG_CMD_READ - 4);
    EXPECT_EQ(CmdReadReg(), 4);
    EXPECT_EQ(CmdReadReg(), 4);
    EXPECT_EQ(CmdReadReg(), 4);
    EXPECT_EQ(CmdReadReg(), 8);
    // Space polls count as well, and a 16-bit read is never torn.
    Cmd({0x04000000, 0x04000000});
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMDB_SPACE), 4092 - 8);
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMDB_SPACE), 4092 - 8);
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMDB_SPACE), 4092 - 8);
    EXPECT_EQ(Hal_Rd16(&ctx, REG_CMDB_SPACE), 4092);
}

TEST_F(Chip, DirectRingWritesRunWhenTheWriteOffsetMoves) {
    // The demo program's way: commands into RAM_CMD, then REG_CMD_WRITE.
    Hal_Wr32(&ctx, RAM_CMD + 0xFFC, CMD_DLSTART); // wraps around the ring end
    Hal_StartWrite(&ctx, RAM_CMD + 0xFFC);
    Hal_Transfer32(&ctx, CMD_DLSTART);
    Hal_Transfer32(&ctx, 0x02ABCDEF);
    Hal_EndTransfer(&ctx);
    EXPECT_EQ(rig.chip.Read32(RAM_CMD), 0x02ABCDEFu);
    Hal_Wr32(&ctx, REG_CMD_READ, 0xFFC);
    EXPECT_TRUE(Log().entries.empty());
    Hal_Wr32(&ctx, REG_CMD_WRITE, 4);
    EXPECT_EQ(CmdReadReg(), 4);
    ASSERT_EQ(Log().entries.size(), 2u);
    EXPECT_EQ(Log().entries[1].word, 0x02ABCDEFu);
}

TEST_F(Chip, BackdoorReadsAndSetsWithoutBusTraffic) {
    rig.chip.Options().recordTransactions = true;
    rig.chip.WriteBlock(0x400, Bytes{9, 8, 7}.data(), 3);
    EXPECT_EQ(rig.chip.Read16(0x401), 0x0708);
    rig.chip.SetRegister(REG_PWM_DUTY, 99);
    EXPECT_EQ(rig.chip.Register(REG_PWM_DUTY), 99u);
    rig.chip.SetRegister(REG_DLSWAP, 1); // the write effect runs
    EXPECT_EQ(rig.chip.SwapCount(), 1u);
    EXPECT_TRUE(rig.chip.Transactions().empty());
    EXPECT_EQ(Hal_Rd8(&ctx, 0x402), 7);
}

TEST_F(Chip, RegIdDelayCountsOnlyRealPolls) {
    ChipOptions o;
    o.regIdDelayReads = 2;
    SimRig late(o);
    HalContext c;
    Hal_Init(&c);
    GpioPin_Write(&g_busPins.pdN, 1);
    Hal_HostCommand(&c, kHostActive);
    EXPECT_EQ(late.chip.Register(REG_ID), 0u); // a look, not a poll
    // The chip fetches the byte after a read's last one for MISO ahead of the
    // clock; a frame that ends there has not read REG_ID.
    for (int i = 0; i < 3; ++i)
        Hal_Rd32(&c, REG_ID - 4);
    EXPECT_EQ(Hal_Rd32(&c, REG_ID), 0u);
    EXPECT_EQ(Hal_Rd8(&c, REG_ID), 0);
    EXPECT_EQ(Hal_Rd8(&c, REG_ID), 0x7C);
    // A second ACTIVE on a running chip does not start the wait again.
    Hal_HostCommand(&c, kHostActive);
    EXPECT_EQ(Hal_Rd8(&c, REG_ID), 0x7C);
}

} // namespace
