// PanelDemo's command writer on the chip model: what reaches the ring, how
// payloads are chunked, result words, and the idle waits.
#include "DemoCmd.h"
#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "DemoDl.h"
#include "DemoFrame.h"
#include "SimRig.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

ChipOptions Recording() {
    ChipOptions o;
    o.startActive = true;
    o.recordTransactions = true;
    return o;
}

struct DemoCmd : ::testing::Test {
    SimRig rig{Recording()};

    void SetUp() override { Demo_ResetForTest(); }

    uint32_t Offset() { return rig.chip.Register(REG_CMD_WRITE); }
    // Each value written to REG_CMD_WRITE, in order.
    std::vector<uint32_t> WriteOffsets() {
        std::vector<uint32_t> out;
        for (const BusTransaction& t : rig.chip.Transactions())
            if (t.mosi.size() == 7 && t.mosi[0] == 0xB0 && t.mosi[1] == 0x20 && t.mosi[2] == 0xFC)
                out.push_back(uint32_t(t.mosi[3]) | uint32_t(t.mosi[4]) << 8);
        return out;
    }
    // Data bytes of the write frames into the ring (address RAM_CMD ..).
    std::vector<size_t> RingFrames() {
        std::vector<size_t> sizes;
        for (const BusTransaction& t : rig.chip.Transactions()) {
            if (t.mosi.size() < 3) continue;
            uint32_t a = uint32_t(t.mosi[0] & 0x3F) << 16 | uint32_t(t.mosi[1]) << 8 | t.mosi[2];
            if ((t.mosi[0] & 0xC0) == 0x80 && a >= RAM_CMD && a < RAM_CMD + RAM_CMD_SIZE)
                sizes.push_back(t.mosi.size() - 3);
        }
        return sizes;
    }
};

TEST_F(DemoCmd, TextAddsTwelvePlusThePaddedStringToTheOffset) {
    struct Case {
        const char* text;
        uint32_t bytes;
    } cases[] = {{"Text!", 12 + 8}, {"", 12 + 4}, {"abc", 12 + 4}, {"abcd", 12 + 8}};
    for (const Case& c : cases) {
        Demo_CmdBegin();
        const uint32_t before = Demo_CmdOffset();
        Demo_Text(1, 2, 28, 0, c.text);
        EXPECT_EQ((Demo_CmdOffset() - before) & 0xFFF, c.bytes) << '"' << c.text << '"';
        Demo_Word(demodl::End());
        Demo_CmdEnd();
        Demo_CmdWait();
        // In the frame log: the next word starts that many bytes further on.
        const std::vector<CoLogEntry>& log = rig.chip.CurrentFrame().entries;
        ASSERT_GE(log.size(), 2u);
        const CoLogEntry& text = log[log.size() - 2];
        EXPECT_EQ(text.word, CMD_TEXT);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ((log.back().ringOffset - text.ringOffset) & 0xFFF, c.bytes);
    }
}

// A stream through CMD_MEMWRITE, so that the co-processor takes it all.
void MemWriteStream(const std::vector<uint8_t>& data, uint32_t address) {
    Demo_CmdBegin();
    Demo_Word(0xFFFFFF1A);
    Demo_Word(address);
    Demo_Word(uint32_t(data.size()));
    Demo_CmdEnd();
    Demo_CmdStream(data.data(), uint32_t(data.size()));
    Demo_CmdWait();
}

TEST_F(DemoCmd, StreamsGoInThousandByteChunksAndAPaddedRemainder) {
    struct Case {
        size_t length;
        std::vector<size_t> chunks;
    } cases[] = {{2001, {1000, 1004}},
                 {1001, {1004}},
                 {1002, {1000, 4}},
                 {3, {4}},
                 {4500, {1000, 1000, 1000, 1000, 500}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.length);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 7 + 1);
        rig.chip.ClearTransactions();
        MemWriteStream(data, 4096);
        // Each chunk is followed by REG_CMD_WRITE; the first write ends the command.
        std::vector<uint32_t> offsets = WriteOffsets();
        ASSERT_GE(offsets.size(), 1u);
        std::vector<size_t> chunks;
        for (size_t i = 1; i < offsets.size(); ++i)
            chunks.push_back((offsets[i] - offsets[i - 1]) & 0xFFF);
        EXPECT_EQ(chunks, c.chunks) << c.length << " bytes";
        const CoLogEntry* write = rig.chip.CurrentFrame().Commands(0xFFFFFF1A).back();
        EXPECT_EQ(write->payloadBytes, (c.length + 3) & ~size_t(3));
        std::vector<uint8_t> back(c.length);
        rig.chip.ReadBlock(4096, back.data(), uint32_t(back.size()));
        EXPECT_EQ(back, data);
        EXPECT_EQ(rig.chip.Register(REG_CMD_READ), rig.chip.Register(REG_CMD_WRITE));
    }
}

TEST_F(DemoCmd, StreamWaitsForFreeSpaceBeforeEachChunk) {
    // A busy co-processor: each kick is held for some polls.
    rig.chip.Options().coprocessorBusyPolls = 3;
    std::vector<uint8_t> data(3500, 0x5A);
    MemWriteStream(data, 0);
    std::vector<uint8_t> back(data.size());
    rig.chip.ReadBlock(0, back.data(), uint32_t(back.size()));
    EXPECT_EQ(back, data);
}

TEST_F(DemoCmd, FramesCrossingTheRingEndContinueAtItsStart) {
    // Move the offset close to the end of the ring, then write a long frame.
    for (int i = 0; i < 3; ++i) {
        Demo_CmdBegin();
        for (int k = 0; k < 300; ++k)
            Demo_Word(demodl::ColorRgb(1, 2, 3));
        Demo_CmdEnd();
        Demo_CmdWait();
    }
    ASSERT_EQ(Offset(), 3600u);
    rig.chip.ClearLog();
    rig.chip.ClearTransactions();
    Demo_CmdBegin();
    for (int k = 0; k < 40; ++k)
        Demo_Text(int16_t(k), 0, 26, 0, "ring end");
    Demo_CmdEnd();
    Demo_CmdWait();
    std::vector<const CoLogEntry*> texts = rig.chip.CurrentFrame().Commands(CMD_TEXT);
    ASSERT_EQ(texts.size(), 40u);
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(texts[size_t(k)]->text, "ring end");
        EXPECT_EQ(texts[size_t(k)]->args[0], k);
    }
    EXPECT_EQ(Offset(), (3600u + 40 * 24) & 0xFFF);
    // The frame was closed at the ring's last byte and reopened at RAM_CMD.
    std::vector<size_t> frames = RingFrames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], 4096u - 3600u);
    EXPECT_EQ(frames[1], 40u * 24 - (4096u - 3600u));
}

TEST_F(DemoCmd, ResultWordsAreReadBackFromTheEndOfTheCommand) {
    const uint8_t raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint8_t zlib[64];
    uLongf size = sizeof zlib;
    ASSERT_EQ(compress(zlib, &size, raw, sizeof raw), Z_OK);
    Demo_CmdBegin();
    Demo_Inflate(500);
    Demo_CmdEnd();
    Demo_CmdStream(zlib, uint32_t(size));
    Demo_CmdWait();
    Demo_CmdBegin();
    Demo_GetPtr();
    Demo_CmdEnd();
    Demo_CmdWait();
    EXPECT_EQ(Demo_Result(1), 516u);
    EXPECT_EQ(rig.chip.Read8(515), 16);
}

TEST_F(DemoCmd, FaultEndsTheIdleWaitsAndTheStream) {
    rig.chip.InjectCoprocessorFault();
    Demo_CmdBegin(); // returns although REG_CMD_READ never meets REG_CMD_WRITE
    Demo_Word(CMD_DLSTART);
    Demo_CmdEnd();
    Demo_CmdWait();
    std::vector<uint8_t> data(5000, 1);
    Demo_CmdStream(data.data(), uint32_t(data.size())); // gives up instead of waiting for ever
    EXPECT_EQ(rig.chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// A fault (REG_CMD_READ reads 0xFFF) ends the idle waits and stops a stream
// before its next chunk; after the chip's co-processor reset the writer picks
// up the new write offset and draws again.  The stream is a CMD_MEMWRITE of
// `declared` bytes followed by 0xFF bytes: what lies past the declared
// payload is an unknown command, which faults the co-processor in the chunk
// that carries it.
TEST_F(DemoCmd, CoprocessorFaultStopsTheStreamAndAResetRecovers) {
    struct Case {
        const char* name;
        bool faultFirst;
        uint32_t declared;
        uint32_t length;
        size_t chunksFed;
        bool faulted;
    } cases[] = {
        {"healthy stream is fed whole", false, 3500, 3500, 4, false},
        {"fault before the stream: nothing fed", true, 3500, 3500, 0, true},
        {"fault in the first chunk", false, 0, 5000, 1, true},
        {"fault in the second chunk", false, 1200, 5000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.faultFirst) rig.chip.InjectCoprocessorFault();
        const std::vector<uint8_t> data(c.length, 0xFF);
        rig.chip.ClearTransactions();
        Demo_CmdBegin();
        Demo_Word(0xFFFFFF1A); // CMD_MEMWRITE
        Demo_Word(8192);
        Demo_Word(c.declared);
        Demo_CmdEnd();
        Demo_CmdStream(data.data(), c.length);
        Demo_CmdWait();
        // The first REG_CMD_WRITE ends the command; each chunk adds one.
        EXPECT_EQ(WriteOffsets().size(), 1 + c.chunksFed);
        EXPECT_EQ(rig.chip.CoprocessorFaulted(), c.faulted);

        // Recovery as the chip wants it: hold the co-processor in reset, release.
        MCU_Wr8(REG_CPURESET, 1);
        MCU_Wr8(REG_CPURESET, 0);
        ASSERT_FALSE(rig.chip.CoprocessorFaulted());
        rig.chip.ClearLog();
        Demo_CmdBegin();
        EXPECT_EQ(Demo_CmdOffset(), 0u);
        Demo_Text(10, 20, 28, 0, "again");
        Demo_CmdEnd();
        Demo_CmdWait();
        std::vector<const CoLogEntry*> texts = rig.chip.CurrentFrame().Commands(CMD_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, "again");
        EXPECT_EQ(Demo_CmdOffset(), 20u);
        EXPECT_EQ(rig.chip.Register(REG_CMD_READ), 20u);
    }
}

TEST_F(DemoCmd, WriteBlobIsOneFrameAndRefusesMoreThan65535Bytes) {
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    rig.chip.ClearTransactions();
    EXPECT_EQ(Demo_WriteBlob(data.data(), uint32_t(data.size()), 7000), 0);
    ASSERT_EQ(rig.chip.Transactions().size(), 1u);
    EXPECT_EQ(rig.chip.Transactions()[0].mosi.size(), 303u);
    std::vector<uint8_t> back(300);
    rig.chip.ReadBlock(7000, back.data(), 300);
    EXPECT_EQ(back, data);
    std::vector<uint8_t> big(65536);
    rig.chip.ClearTransactions();
    EXPECT_EQ(Demo_WriteBlob(big.data(), uint32_t(big.size()), 0), -1);
    EXPECT_TRUE(rig.chip.Transactions().empty());
}

} // namespace
