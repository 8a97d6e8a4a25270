#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "SimClock.h"

namespace {

class CoCmdTest : public ChipFixture {
  protected:
    uint32_t RingWrite() const { return chip->Register(REG_CMD_WRITE); }
    uint32_t RingWord(uint32_t offset) const { return chip->Read32(RAM_CMD + (offset & 0xFFF)); }
};

// Bytes of the string part (text, NUL, padding) that reach the ring.
TEST_F(CoCmdTest, TextStringIsPaddedToWholeWords) {
    struct Case {
        const char* text;
        uint32_t stringBytes;
    } cases[] = {{"", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
    for (const Case& c : cases) {
        uint32_t before = RingWrite();
        CoCmd_Text(10, -3, 28, OPT_CENTERX, c.text);
        uint32_t sent = (RingWrite() - before) & 0xFFF;
        EXPECT_EQ(sent, 12 + c.stringBytes) << '"' << c.text << '"';
        uint32_t padStart = before + 12 + static_cast<uint32_t>(std::strlen(c.text));
        for (uint32_t i = padStart; i < before + sent; ++i) {
            EXPECT_EQ(chip->Read8(RAM_CMD + (i & 0xFFF)), 0)
                << "padding byte of \"" << c.text << '"';
        }
    }
    auto texts = Commands(CMD_TEXT);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3]->text, "abcdefg");
    EXPECT_EQ(std::vector<int64_t>(texts[3]->args.begin(), texts[3]->args.begin() + 4),
              (std::vector<int64_t>{10, -3, 28, OPT_CENTERX}));
    // The next command still starts on a word boundary and decodes.
    CoCmd_FgColor(0x123456);
    ASSERT_EQ(Commands(CMD_FGCOLOR).size(), 1u);
    EXPECT_FALSE(chip->CoprocessorFaulted());
}

// Exact words of a table of emitters, read back from the ring.
TEST_F(CoCmdTest, EmittersSendTheirWordsInOrder) {
    struct Case {
        const char* name;
        void (*emit)();
        std::vector<uint32_t> words;
    } cases[] = {
        {"gradient",
         [] { CoCmd_Gradient(1, 2, 0x112233, -1, 300, 0x445566); },
         {CMD_GRADIENT, 0x00020001, 0x112233, 0x012CFFFF, 0x445566}},
        {"progress",
         [] { CoCmd_Progress(5, 6, 100, 10, 0, 40, 100); },
         {CMD_PROGRESS, 0x00060005, 0x000A0064, 0x00280000, 100}},
        {"scrollbar",
         [] { CoCmd_Scrollbar(1, 2, 3, 4, 5, 6, 7, 8); },
         {CMD_SCROLLBAR, 0x00020001, 0x00040003, 0x00060005, 0x00080007}},
        {"gauge",
         [] { CoCmd_Gauge(160, 120, 50, 0, 4, 2, 30, 100); },
         {CMD_GAUGE, 0x007800A0, 0x00000032, 0x00020004, 0x0064001E}},
        {"spinner", [] { CoCmd_Spinner(160, 120, 1, 2); }, {CMD_SPINNER, 0x007800A0, 0x00020001}},
        {"track",
         [] { CoCmd_Track(10, 20, 1, 1, -2); },
         {CMD_TRACK, 0x0014000A, 0x00010001, 0xFFFFFFFE}},
        {"number", [] { CoCmd_Number(3, 4, 26, 0, -7); }, {CMD_NUMBER, 0x00040003, 26, 0xFFFFFFF9}},
        {"romfont", [] { CoCmd_RomFont(1, 31); }, {CMD_ROMFONT, 1, 31}},
        {"setbitmap",
         [] { CoCmd_SetBitmap(0x1000, 7, 40, 30); },
         {CMD_SETBITMAP, 0x1000, 0x00280007, 30}},
        {"scale", [] { CoCmd_Scale(0x20000, -0x8000); }, {CMD_SCALE, 0x20000, 0xFFFF8000}},
        {"memzero", [] { CoCmd_MemZero(64, 128); }, {CMD_MEMZERO, 64, 128}},
    };
    for (const Case& c : cases) {
        uint32_t before = RingWrite();
        c.emit();
        ASSERT_EQ((RingWrite() - before) & 0xFFF, 4 * c.words.size()) << c.name;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(RingWord(before + 4 * static_cast<uint32_t>(i)), c.words[i])
                << c.name << " word " << i;
        }
    }
}

TEST_F(CoCmdTest, ButtonAndToggleCarryTheirStrings) {
    CoCmd_Button(10, 20, 120, 36, 27, OPT_FLAT, "OK");
    CoCmd_Toggle(5, 6, 60, 27, 0, 65535, "on\xffoff");
    auto buttons = Commands(CMD_BUTTON);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(std::vector<int64_t>(buttons[0]->args.begin(), buttons[0]->args.begin() + 6),
              (std::vector<int64_t>{10, 20, 120, 36, 27, OPT_FLAT}));
    EXPECT_EQ(buttons[0]->text, "OK");
    auto toggles = Commands(CMD_TOGGLE);
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_EQ(toggles[0]->text, "on\xffoff");
    EXPECT_FALSE(chip->CoprocessorFaulted());
}

} // namespace

namespace {

class CoprocessorFaultTest : public ChipFixture {};

// Both Hal_WaitCmdIdle and the touch-patch load wait through it.
TEST_F(CoprocessorFaultTest, WaitCmdIdleResetsAFaultedCoprocessorInsteadOfHanging) {
    CoCmd_DlStart();
    chip->InjectCoprocessorFault();
    ASSERT_EQ(chip->Register(REG_CMD_READ), 0xFFFu);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Hal_WaitCmdIdle(&hal), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor fault, resetting the co-processor\n");
    EXPECT_FALSE(chip->CoprocessorFaulted());
    EXPECT_EQ(chip->Register(REG_CMD_READ), 0u);
    EXPECT_EQ(chip->Register(REG_CMD_WRITE), 0u);
    // The co-processor runs again.
    CoCmd_FgColor(0x010203);
    EXPECT_EQ(Hal_WaitCmdIdle(&hal), 8);
    EXPECT_EQ(Commands(CMD_FGCOLOR).size(), 1u);

    chip->InjectCoprocessorFault();
    // The touch patch comes from the working folder: the build's stand-in.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(MARLUNE_TOUCH_PATCH_DIR), 0);
    testing::internal::CaptureStdout();
    Hal_LoadTouchPatch(&hal);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor fault, resetting the co-processor\n");
}

// A faulted co-processor frees no more space (a corrupt zlib stream, say):
// each writer fills the ring to the last whole command and then drops what
// follows instead of polling for space for ever or writing over it; the
// wait resets the co-processor and the writers go on.
TEST_F(CoprocessorFaultTest, WritersStopWhenTheFaultedRingIsFull) {
    struct Case {
        const char* name;
        void (*write)(HalContext* hal);
        uint32_t written; // ring bytes when the writer gives up
    } cases[] = {
        {"bulk stream",
         [](HalContext* hal) {
             std::vector<uint8_t> data(3 * 4096, 0xA5);
             Hal_WrCmdBuf(hal, data.data(), uint32_t(data.size()));
         },
         4092},
        {"display-list words",
         [](HalContext*) {
             for (int i = 0; i < 1100; ++i)
                 Gfx_EmitDl(dl::ColorRgb(uint32_t(i)));
         },
         4092},
        {"commands with a string (16 bytes)",
         [](HalContext*) {
             for (int i = 0; i < 300; ++i)
                 CoCmd_Text(1, 2, 26, 0, "abc");
         },
         4080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t start = chip->CmdWrite();
        chip->InjectCoprocessorFault();
        c.write(&hal);
        EXPECT_TRUE(chip->CoprocessorFaulted());
        EXPECT_EQ((chip->CmdWrite() - start) & 0xFFF, c.written);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Hal_WaitCmdIdle(&hal), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Co-processor fault, resetting the co-processor\n");
        CoCmd_FgColor(0x010203);
        EXPECT_EQ(Hal_WaitCmdIdle(&hal), 8) << "the reset ring takes commands again";
    }
}

// A chip that stops answering (powered down: every read is 0, REG_CMD_READ
// never moves and never shows a fault) frees no space either: the first
// writer that finds the ring full gives up after about two seconds of polls
// with one line, the writers after it drop their commands at once while the
// offset stands there, and the wait after them still returns, so the frame
// loop goes on.
TEST_F(CoprocessorFaultTest, AChipThatStopsAnsweringHoldsTheWritersUpOnlyOnce) {
    GpioPin_Write(&g_busPins.pdN, 0); // PD_N low
    testing::internal::CaptureStdout();
    const uint64_t start = SimClock_Now();
    for (int i = 0; i < 1100; ++i) // more than the 4092 bytes known free
        Gfx_EmitDl(dl::ColorRgb(uint32_t(i)));
    const uint64_t firstStall = SimClock_Now() - start;
    for (int i = 0; i < 1100; ++i)
        CoCmd_FgColor(uint32_t(i));
    const uint64_t afterIt = SimClock_Now() - start - firstStall;
    EXPECT_EQ(Hal_WaitCmdIdle(&hal), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor ring stays full, command not sent\n");
    EXPECT_GE(firstStall, 1900u);
    EXPECT_LE(firstStall, 2100u);
    EXPECT_EQ(afterIt, 0u) << "no second wait while the offset stands still";
}

// A co-processor that earns one word of work per `speed` bus bytes (0: it
// runs at once) and works 8 more words on every command.
class RingSpaceTest : public ChipFixture {
  protected:
    explicit RingSpaceTest(uint32_t speed) : speed(speed) {}
    void Configure(ChipOptions& options) override {
        options.coprocessorBusBytesPerWord = speed;
        options.coprocessorCommandWords = speed ? 8 : 0;
        options.recordTransactions = true;
    }
    size_t SpaceReads() const {
        size_t reads = 0;
        for (const BusTransaction& t : chip->Transactions())
            reads +=
                t.mosi.size() >= 3 && t.mosi[0] == 0x30 && t.mosi[1] == 0x25 && t.mosi[2] == 0x74;
        return reads;
    }
    // One frame's worth of single commands, none collected: a display-list
    // word, a colour command and a text each time, 5120 bytes in all.  The
    // words the co-processor should log, in order, and the texts.
    void LongFrame(std::vector<uint32_t>* words, std::vector<std::string>* texts) {
        CoCmd_DlStart();
        words->push_back(CMD_DLSTART);
        for (int i = 0; i < 160; ++i) {
            char text[8];
            std::snprintf(text, sizeof text, "row %03d", i);
            Gfx_EmitDl(dl::ColorRgb(uint32_t(i)));
            CoCmd_FgColor(uint32_t(i) << 8);
            CoCmd_Text(int16_t(i), int16_t(i), 16, 0, text);
            words->insert(words->end(), {dl::ColorRgb(uint32_t(i)), CMD_FGCOLOR, CMD_TEXT});
            texts->push_back(text);
        }
        Gfx_EmitDl(dl::Display());
        words->push_back(dl::Display());
    }
    const uint32_t speed;
};

class SlowRingTest : public RingSpaceTest {
  protected:
    SlowRingTest() : RingSpaceTest(24) {}
};

class ImmediateRingTest : public RingSpaceTest {
  protected:
    ImmediateRingTest() : RingSpaceTest(0) {}
};

// More than a ring of single commands in one frame on a slow co-processor:
// each waits for room, nothing unread is overwritten, every command arrives.
TEST_F(SlowRingTest, SingleCommandsLongerThanTheRingWaitForSpace) {
    std::vector<uint32_t> words;
    std::vector<std::string> texts;
    LongFrame(&words, &texts);
    Hal_WaitCmdIdle(&hal);
    EXPECT_EQ(chip->RingOverruns(), 0u);
    EXPECT_FALSE(chip->CoprocessorFaulted());
    EXPECT_GE(chip->RingBacklogPeak(), 4000u) << "the ring really filled";
    EXPECT_EQ(chip->RingBytesConsumed(), 4u + 160 * 32 + 4);
    EXPECT_EQ(Sequence(), words);
    const auto got = Commands(CMD_TEXT);
    ASSERT_EQ(got.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(got[i]->text, texts[i]);
    EXPECT_EQ(Commands(CMD_FGCOLOR).back()->args[0], 159 << 8);
    EXPECT_GT(SpaceReads(), 10u) << "the writer asked again while it waited";
}

// The free space is asked once and then counted down: a frame of 481
// commands reads REG_CMDB_SPACE once per ring's worth, and not at all after
// a wait that saw the ring drained.
TEST_F(ImmediateRingTest, FreeSpaceIsReadOnlyWhenTheNextCommandDoesNotFit) {
    std::vector<uint32_t> words;
    std::vector<std::string> texts;
    LongFrame(&words, &texts);
    EXPECT_EQ(SpaceReads(), 2u) << "5128 bytes: 4092 known free at first, then read again";
    Hal_WaitCmdIdle(&hal);
    chip->ClearTransactions();
    for (int i = 0; i < 100; ++i)
        CoCmd_FgColor(uint32_t(i));
    EXPECT_EQ(SpaceReads(), 0u) << "the drained ring is known to be free";
    EXPECT_EQ(Commands(CMD_FGCOLOR).size(), 160u + 100);
}

// A command longer than the whole ring could never be written without
// overwriting itself: it is dropped with one line, and the next one goes out.
TEST_F(ImmediateRingTest, ACommandLongerThanTheRingIsRefusedWithOneLine) {
    const std::string text(5000, 'x');
    testing::internal::CaptureStdout();
    CoCmd_Text(0, 0, 26, 0, text.c_str());
    CoCmd_Text(0, 0, 26, 0, text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor command of 5016 bytes is longer than the ring, not sent\n")
        << "repeats are collapsed";
    EXPECT_EQ(chip->CmdWrite(), 0u);
    CoCmd_Text(0, 0, 26, 0, text.substr(0, 4000).c_str());
    EXPECT_EQ(Hal_WaitCmdIdle(&hal), 4016) << "a text as long as the ring allows";
    EXPECT_EQ(Commands(CMD_TEXT).size(), 1u);
    EXPECT_FALSE(chip->CoprocessorFaulted());
    EXPECT_EQ(chip->RingOverruns(), 0u);
}

} // namespace
