#include <cstring>
#include <unistd.h>
#include <vector>

#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"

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

// A stream the co-processor faults on (a corrupt zlib file) fills the ring:
// the bulk writer stops instead of polling for space for ever.
TEST_F(CoprocessorFaultTest, BulkWriteStopsWhenTheFaultedRingIsFull) {
    chip->InjectCoprocessorFault();
    std::vector<uint8_t> data(3 * 4096, 0xA5);
    Hal_WrCmdBuf(&hal, data.data(), uint32_t(data.size()));
    EXPECT_TRUE(chip->CoprocessorFaulted());
    testing::internal::CaptureStdout();
    EXPECT_EQ(Hal_WaitCmdIdle(&hal), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor fault, resetting the co-processor\n");
}

} // namespace
