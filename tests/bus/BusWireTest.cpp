// The bit-banged bus and the chip-access layers, byte by byte through the
// virtual wire and the chip model.
#include "BusPins.h"
#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimClock.h"
#include "SimRig.h"
#include "WireTrace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Recording fills Transactions(), which the frame checks below depend on.
ChipOptions Recording() {
    ChipOptions o;
    o.startActive = true;
    o.recordTransactions = true;
    return o;
}

// googletest builds a new fixture for each test, so a changed dummy count, an injected chip fault
// or a detached model lives in that test's own rig and ctx. Hal_Init has to run before a test
// passes ctx to a Hal_ call.
struct BusWire : ::testing::Test {
    SimRig rig{Recording()};
    HalContext ctx{};

    void SetUp() override { Hal_Init(&ctx); }

    // Returns a reference to the chip's own record, not a snapshot. Tests call ClearTransactions()
    // before a step when they want to count or index only the frames of that step.
    const std::vector<BusTransaction>& Frames() { return rig.chip.Transactions(); }
};

TEST_F(BusWire, ByteA5ClocksMosiMsbFirstWithOnePulsePerBit) {
    WireTrace trace;
    EXPECT_EQ(MCU_SPIReadWrite(0xA5), 0);
    EXPECT_EQ(trace.MosiAtRisingEdges(), (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1}));
    // Exactly MOSI, SCK high, SCK low per bit; MISO is never sampled.
    ASSERT_EQ(trace.events.size(), 24u);
    // Three events belong to each bit, so bit 2, for example, is events 6, 7 and 8: data out,
    // clock up, clock down.
    for (size_t bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(trace.events[3 * bit].gpio, kGpioMosi);
        EXPECT_EQ(trace.events[3 * bit + 1].gpio, kGpioSck);
        EXPECT_EQ(trace.events[3 * bit + 1].level, 1);
        EXPECT_EQ(trace.events[3 * bit + 2].gpio, kGpioSck);
        EXPECT_EQ(trace.events[3 * bit + 2].level, 0);
    }
    EXPECT_EQ(trace.Count(kGpioMiso, SimPinOp::Read), 0);
    EXPECT_EQ(SimWire_Level(kGpioSck), 0);
}

TEST_F(BusWire, ReceiveSamplesMisoBeforeEachRisingEdge) {
    rig.chip.Write8(RAM_G + 0x40, 0xC3);
    MCU_CSlow();
    // The next byte read must already be the data, so this call has to leave nothing but the value
    // to be clocked out.
    MCU_SendAddrRead(0x40);
    auto trace = std::make_unique<WireTrace>();
    EXPECT_EQ(MCU_SPIRead(), 0xC3);
    // The events are copied before chip select is raised, which keeps that extra pin write out of
    // the count of 24.
    const std::vector<SimPinEvent> events = trace->events;
    trace.reset();
    MCU_CShigh();
    ASSERT_EQ(events.size(), 24u);
    for (size_t bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(events[3 * bit].gpio, kGpioMiso);
        EXPECT_EQ(events[3 * bit].op, SimPinOp::Read);
        EXPECT_EQ(events[3 * bit + 1].gpio, kGpioSck);
        EXPECT_EQ(events[3 * bit + 1].level, 1);
        EXPECT_EQ(events[3 * bit + 2].gpio, kGpioSck);
        EXPECT_EQ(events[3 * bit + 2].level, 0);
    }
}

TEST_F(BusWire, MisoHighEightTimesReads255) {
    rig.chip.DetachFromWire(); // nobody drives MISO but the test
    SimWire_Drive(kGpioMiso, 1);
    // The result is an int, so a full byte of ones comes back as 255 and stays distinct from the
    // negative error codes.
    EXPECT_EQ(MCU_SPIRead(), 255);
}

// One pin failure and what the caller must see. The byte field matters only when read is false,
// since MCU_SPIRead takes no data.
struct SpiFault {
    const char* what;
    int gpio;
    SimPinOp op;
    int skip; // operations on that pin that succeed first
    uint8_t byte;
    bool read;
    int code;
    size_t eventsBefore; // pin operations done before the failing one
};

// BusWire already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BusWireFault : public BusWire, public ::testing::WithParamInterface<SpiFault> {};

TEST_P(BusWireFault, AbandonsTheByteAndReportsTheCode) {
    const SpiFault& f = GetParam();
    // Lets f.skip operations on that pin succeed, then fails exactly one.
    SimWire_InjectFault(f.gpio, f.op, f.skip, 1);
    WireTrace trace;
    testing::internal::CaptureStdout();
    int result = f.read ? MCU_SPIRead() : MCU_SPIReadWrite(f.byte);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, f.code) << f.what;
    // The line names the function that was called, then the code, the errno and the failing line's
    // value file. The code tells which step failed, and the path tells which pin.
    std::string expected = std::string(f.read ? "MCU_SPIRead" : "MCU_SPIReadWrite") +
                           " error, errno: " + std::to_string(f.code) + ", " + std::to_string(EIO) +
                           " (/sys/class/gpio/gpio" + std::to_string(f.gpio) +
                           "/value: Input/output error)\n";
    EXPECT_EQ(out, expected) << f.what;
    // Nothing after the failing operation.
    EXPECT_EQ(trace.events.size(), f.eventsBefore) << f.what;
}

// The code for a failed MOSI write depends on the bit being sent: -11001 for a 1, -21002 for a 0.
// In the later-bit case 0x20 is 0010 0000, so skipping two writes lets the two leading zeros
// through and the third bit, a 1, fails after 2 * 3 = 6 events. The event counts leave out the
// failing operation itself.
INSTANTIATE_TEST_SUITE_P(
    Codes, BusWireFault,
    ::testing::Values(
        SpiFault{"MOSI write of a 1", kGpioMosi, SimPinOp::Write, 0, 0x80, false, -11001, 0},
        SpiFault{"MOSI write of a 0", kGpioMosi, SimPinOp::Write, 0, 0x00, false, -21002, 0},
        SpiFault{"MOSI write of a later bit", kGpioMosi, SimPinOp::Write, 2, 0x20, false, -11001,
                 6},
        SpiFault{"SCK high", kGpioSck, SimPinOp::Write, 0, 0x00, false, -31001, 1},
        SpiFault{"SCK low", kGpioSck, SimPinOp::Write, 1, 0x00, false, -41002, 2},
        SpiFault{"MISO read", kGpioMiso, SimPinOp::Read, 0, 0, true, -11002, 0},
        SpiFault{"SCK high while reading", kGpioSck, SimPinOp::Write, 0, 0, true, -31001, 1},
        SpiFault{"SCK low while reading", kGpioSck, SimPinOp::Write, 1, 0, true, -41002, 2}));

TEST_F(BusWire, Wr16SendsWriteHeaderThenValueLowByteFirst) {
    MCU_Wr16(REG_HSIZE, 320);
    ASSERT_EQ(Frames().size(), 1u);
    // The top two bits of the first byte are 10 for a write and the other 22 bits of the header
    // are the address, so 0x302034 goes out as B0 20 34. The value 320 is 0x0140, sent as 40 01.
    EXPECT_EQ(Frames()[0].mosi, (Bytes{0xB0, 0x20, 0x34, 0x40, 0x01}));
    EXPECT_EQ(rig.chip.Read16(REG_HSIZE), 320);
}

TEST_F(BusWire, Rd8SendsReadHeaderAndOneDummyThenClocksOneByte) {
    EXPECT_EQ(MCU_Rd8(REG_ID), kRegIdValue);
    ASSERT_EQ(Frames().size(), 1u);
    // A read has 00 in the top two bits, so the address byte 0x30 goes out unchanged. Byte 3 is
    // the dummy, and the value arrives while byte 4 is clocked, hence miso[4].
    EXPECT_EQ(Frames()[0].mosi, (Bytes{0x30, 0x20, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Frames()[0].miso[4], kRegIdValue);
}

TEST_F(BusWire, ContextFreeAccessRoundTrips) {
    MCU_Wr32(0x1234, 0xDEADBEEF);
    MCU_Wr8(0x1238, 0x5A);
    EXPECT_EQ(MCU_Rd32(0x1234), 0xDEADBEEFu);
    // The 32-bit value lies in memory as EF BE AD DE, so the half-word two bytes further on is AD
    // DE, or 0xDEAD.
    EXPECT_EQ(MCU_Rd16(0x1236), 0xDEADu);
    EXPECT_EQ(MCU_Rd8(0x1238), 0x5A);
    EXPECT_EQ(MCU_Rd32(ROM_CHIPID), kChipIdValue);
    // Address bits above 21 never reach the header.
    rig.chip.ClearTransactions();
    // Only the low 22 bits, 0x000010, may remain. Higher bits would spill into the two bits that
    // tell a read from a write.
    MCU_Wr8(0xFFC00010, 1);
    EXPECT_EQ(Frames()[0].mosi, (Bytes{0x80, 0x00, 0x10, 0x01}));
}

TEST_F(BusWire, HostCommandIsThreeBytes) {
    MCU_HostCommand(kHostClkext, 0x12);
    // This call takes no parameter byte; a zero is sent in its place, so the frame is still three
    // bytes long.
    Hal_HostCommand(&ctx, kHostActive);
    ASSERT_EQ(Frames().size(), 2u);
    EXPECT_EQ(Frames()[0].mosi, (Bytes{0x44, 0x12, 0x00}));
    EXPECT_EQ(Frames()[1].mosi, (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(ctx.state, kHalIdle);
}

TEST_F(BusWire, HalReadSkipsTheContextsDummyBytes) {
    rig.chip.Write32(0x2000, 0x44332211);
    EXPECT_EQ(Hal_Rd8(&ctx, 0x2000), 0x11);
    EXPECT_EQ(Hal_Rd32(&ctx, 0x2000), 0x44332211u);
    EXPECT_EQ(Frames().back().mosi.size(), 3u + 1 + 4);

    // The call must change both sides: the register in the chip and dummyBytes in the context. The
    // reads that follow work only while the two agree.
    ASSERT_EQ(Hal_SetSpiWidth(&ctx, 0, 2), 0);
    EXPECT_EQ(rig.chip.Read8(REG_SPI_WIDTH), 4); // the chip now puts two dummies first
    rig.chip.ClearTransactions();
    EXPECT_EQ(Hal_Rd8(&ctx, 0x2001), 0x22);
    ASSERT_EQ(Frames().size(), 1u);
    EXPECT_EQ(Frames()[0].mosi.size(), 3u + 2 + 1); // the third byte received is the value
    EXPECT_EQ(Hal_Rd32(&ctx, 0x2000), 0x44332211u);
    EXPECT_EQ(Hal_Rd16(&ctx, 0x2002), 0x4433u);
    EXPECT_EQ(ctx.state, kHalIdle);

    // A context that disagrees with the chip takes a dummy for data.
    ctx.dummyBytes = 1;
    EXPECT_NE(Hal_Rd8(&ctx, 0x2001), 0x22);
}

TEST_F(BusWire, SetSpiWidthRefusesOutOfRangeAndSendsNothing) {
    struct Case {
        uint8_t width, dummy;
        int result;
    };
    // The three refused cases are a width of 3 and dummy counts of 3 and 0. The accepted ones give
    // the register values 2 for {2, 1} and 4 for {0, 2}.
    for (Case c : {Case{3, 1, -1}, Case{0, 3, -1}, Case{0, 0, -1}, Case{2, 1, 0}, Case{0, 2, 0}}) {
        rig.chip.ClearTransactions();
        HalContext before = ctx;
        EXPECT_EQ(Hal_SetSpiWidth(&ctx, c.width, c.dummy), c.result);
        if (c.result < 0) {
            EXPECT_TRUE(Frames().empty());
            EXPECT_EQ(ctx.spiWidth, before.spiWidth);
            EXPECT_EQ(ctx.dummyBytes, before.dummyBytes);
        } else {
            ASSERT_EQ(Frames().size(), 1u);
            uint8_t value = static_cast<uint8_t>(c.width | (c.dummy == 2 ? 4 : 0));
            EXPECT_EQ(Frames()[0].mosi, (Bytes{0xB0, 0x21, 0x88, value}));
            EXPECT_EQ(ctx.spiWidth, c.width);
            EXPECT_EQ(ctx.dummyBytes, c.dummy);
        }
    }
}

TEST_F(BusWire, MemoryBlocksAndTransfersKeepTheState) {
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    Hal_WrMem(&ctx, 0x10000, data.data(), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(Frames().back().mosi.size(), 3 + data.size());
    Bytes back(data.size());
    Hal_RdMem(&ctx, 0x10000, back.data(), static_cast<uint32_t>(back.size()));
    EXPECT_EQ(back, data);

    Hal_StartWrite(&ctx, 0x20000);
    EXPECT_EQ(ctx.state, kHalWriting);
    EXPECT_EQ(Hal_Transfer32(&ctx, 0x01020304), 0u);
    Hal_EndTransfer(&ctx);
    EXPECT_EQ(ctx.state, kHalIdle);
    Hal_StartRead(&ctx, 0x20000);
    EXPECT_EQ(ctx.state, kHalReading);
    // Hal_StartRead sends only the address, so a caller doing its own transfers must discard the
    // dummy byte, which Hal_RdMem does by itself.
    Hal_Transfer8(&ctx, 0); // dummy
    // The word 0x01020304 was stored as 04 03 02 01. The first two bytes make 0x0304 and the next
    // single byte is 0x02.
    EXPECT_EQ(Hal_Transfer16(&ctx, 0), 0x0304);
    EXPECT_EQ(Hal_Transfer8(&ctx, 0), 0x02);
    Hal_EndTransfer(&ctx);
}

// The free space is read before the first word only; the next word fits in
// what that read left.
TEST_F(BusWire, WrCmd32IsOneFrameAtCmdbWrite) {
    Hal_WrCmd32(&ctx, CMD_DLSTART);
    Hal_WrCmd32(&ctx, 0x04FF0000);
    ASSERT_EQ(Frames().size(), 3u);
    EXPECT_EQ(Frames()[0].mosi, (Bytes{0x30, 0x25, 0x74, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Frames()[1].mosi, (Bytes{0xB0, 0x25, 0x78, 0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Frames()[2].mosi, (Bytes{0xB0, 0x25, 0x78, 0x00, 0x00, 0xFF, 0x04}));
    // Both words went to the same register address, yet the write offset advanced by two words, 8
    // bytes. An equal read offset means the co-processor has consumed them.
    EXPECT_EQ(rig.chip.CmdWrite(), 8u);
    EXPECT_EQ(rig.chip.CmdRead(), 8u);
}

// Frames at REG_CMDB_WRITE and the space reads before each.
struct CmdBufFrames {
    std::vector<size_t> chunks;
    size_t spaceReads = 0;
    Bytes sent;
};

// Sorts recorded frames by their three header bytes: B0 25 78 is a command write, whose payload
// size and bytes are kept, and 30 25 74 is a space read, which is only counted. Other frames are
// ignored. The size test comes first so that short frames are never indexed past their end.
CmdBufFrames SplitCmdFrames(const std::vector<BusTransaction>& frames) {
    CmdBufFrames out;
    for (const BusTransaction& t : frames) {
        if (t.mosi.size() >= 3 && t.mosi[0] == 0xB0 && t.mosi[1] == 0x25 && t.mosi[2] == 0x78) {
            out.chunks.push_back(t.mosi.size() - 3);
            out.sent.insert(out.sent.end(), t.mosi.begin() + 3, t.mosi.end());
        } else if (t.mosi.size() >= 3 && t.mosi[0] == 0x30 && t.mosi[1] == 0x25 &&
                   t.mosi[2] == 0x74) {
            ++out.spaceReads;
        }
    }
    return out;
}

TEST_F(BusWire, WrCmdBufRoundsUpToWholeWordsWithZeros) {
    // A MEMWRITE of one byte: 12 + 1 bytes, sent as 16.
    const uint8_t cmd[13] = {0x1A, 0xFF, 0xFF, 0xFF, 0x00, 0x30, 0x00,
                             0x00, 0x01, 0x00, 0x00, 0x00, 0x77};
    Hal_WrCmdBuf(&ctx, cmd, sizeof cmd);
    CmdBufFrames f = SplitCmdFrames(Frames());
    EXPECT_EQ(f.chunks, (std::vector<size_t>{16}));
    Bytes expected(cmd, cmd + 13);
    expected.resize(16, 0);
    EXPECT_EQ(f.sent, expected);
    EXPECT_EQ(rig.chip.Read8(0x3000), 0x77);
    EXPECT_EQ(rig.chip.CmdRead(), 16u);

    rig.chip.ClearTransactions();
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    // Five bytes must grow to two whole words, 8 bytes. They are not a valid command, so the
    // co-processor is stopped from running them.
    rig.chip.InjectCoprocessorFault(); // keep the words in the ring
    Hal_WrCmdBuf(&ctx, five, 5);
    EXPECT_EQ(SplitCmdFrames(Frames()).chunks, (std::vector<size_t>{8}));
}

TEST_F(BusWire, WrCmdBufChunksFollowTheFreeSpace) {
    // A busy co-processor: the ring drains only every few polls.
    rig.chip.Options().coprocessorBusyPolls = 3;
    // Starts the clock at zero so that the check on SimClock_Now() below counts only the pauses
    // made by this write.
    SimClock_Reset();
    Bytes block(8000); // 2000 words: fits the 2048-word display list
    // Display-list words only, so that the co-processor consumes them.
    for (size_t i = 0; i < block.size(); i += 4) {
        // A changing low byte makes neighbouring words differ, so a lost or swapped word shows up
        // when the sent bytes are compared with the block.
        block[i] = static_cast<uint8_t>(i);
        block[i + 3] = 0x04; // COLOR_RGB
    }
    Hal_WrCmdBuf(&ctx, block.data(), static_cast<uint32_t>(block.size()));
    CmdBufFrames f = SplitCmdFrames(Frames());
    EXPECT_EQ(f.sent, block);
    ASSERT_FALSE(f.chunks.empty());
    EXPECT_EQ(f.chunks.front(), 4092u);
    for (size_t c : f.chunks) {
        EXPECT_LE(c, 4092u);
        EXPECT_GT(c, 0u) << "a full ring is polled, not written";
        EXPECT_EQ(c % 4, 0u);
    }
    // Each chunk is what the last read left free; a full ring is read again
    // after a pause, until it has room.
    EXPECT_GT(f.spaceReads, f.chunks.size());
    // Reads beyond the number of chunks are those that found no room, and each of them must have
    // cost at least one tick of the clock.
    EXPECT_GE(SimClock_Now(), f.spaceReads - f.chunks.size()) << "a pause between polls";
    // The write returns once the last chunk is in the ring, so the display list can be counted
    // only after the co-processor has drained it.
    Hal_WaitCmdIdle(&ctx);
    EXPECT_EQ(rig.chip.CurrentFrame().dlWords.size(), block.size() / 4);
}

TEST_F(BusWire, WrCmdBufMasksTheSpaceToWholeWordsOf4092AtMost) {
    // A chip that answers 0xFF to every read: REG_CMDB_SPACE reads 0x0FFF.
    rig.chip.DetachFromWire();
    SimWire_Drive(kGpioMiso, 1);
    WireTrace trace;
    Bytes block(5000, 0x11);
    Hal_WrCmdBuf(&ctx, block.data(), static_cast<uint32_t>(block.size()));
    // The frames are rebuilt from the pin trace because the chip model is off the wire in this
    // test.
    std::vector<Bytes> frames = trace.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], (Bytes{0x30, 0x25, 0x74, 0x00, 0x00, 0x00})); // space poll
    EXPECT_EQ(frames[1].size(), 3u + 4092);
    EXPECT_EQ(frames[2], frames[0]);
    // The first chunk uses up all the space that was read, which forces a second poll. The
    // remainder is 5000 - 4092 = 908 bytes, already whole words, so no padding is added.
    EXPECT_EQ(frames[3].size(), 3u + 908);
}

TEST_F(BusWire, WaitCmdIdleReturnsTheReadOffsetOnceDrained) {
    rig.chip.Options().coprocessorBusyPolls = 5;
    Hal_WrCmd32(&ctx, CMD_DLSTART);
    Hal_WrCmd32(&ctx, 0x04FF0000);
    rig.chip.ClearTransactions();
    // Two words of 4 bytes put the read offset at 8. The record was cleared just before, so the
    // frames counted next come from the wait alone: five busy polls and a sixth that finds the
    // ring drained.
    EXPECT_EQ(Hal_WaitCmdIdle(&ctx), 8);
    // Two reads per poll; the co-processor ran after the fifth poll.
    EXPECT_EQ(Frames().size(), 2u * 6);
}

} // namespace
