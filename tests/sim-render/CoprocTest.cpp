// The drawing co-processor commands of the chip model, fed straight into
// its command ring: their display-list words, result words, memory effects
// and the rendered pixels.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "ChipTouch.h"
#include "DlEncode.h"
#include "PngWriter.h"
#include "RomFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <string>
#include <vector>

using namespace simrender;

namespace {

// The fixture relies on startActive, because no test here runs a start-up sequence before it
// writes commands.
ChipOptions Active() {
    ChipOptions o;
    o.startActive = true;
    return o;
}

// Packs two 16-bit parameters into one command word, the first in the low half. The mask keeps the
// sign bits of a negative first value out of the second: Pair(-3, 600) gives 0x0258FFFD.
uint32_t Pair(int lo, int hi) {
    return (uint32_t(lo) & 0xFFFF) | uint32_t(hi) << 16;
}

struct Coproc : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so memory, registers and the ring offset
    // start afresh and the tests don't depend on their order.
    ChipModel chip{Active()};
    // Byte offset in the 4 KB command ring where the next write lands. Word and Bytes both leave
    // it a multiple of 4, which the commands and Result count on.
    uint32_t wr = 0;

    // Only stores the word; the co-processor sees it when Go moves REG_CMD_WRITE. The mask wraps
    // the offset, so after 0xFFC comes 0. Free space isn't checked, so what is queued before one
    // Go must fit in the ring.
    void Word(uint32_t w) {
        chip.Write32(RAM_CMD + wr, w);
        wr = (wr + 4) & 0xFFF;
    }
    void Words(std::initializer_list<uint32_t> ws) {
        for (uint32_t w : ws)
            Word(w);
    }
    // Writes n bytes and pads with zeros to a whole word, so the next command starts aligned: 5
    // bytes move the offset by 8. The data is not read beyond n.
    void Bytes(const uint8_t* data, size_t n) {
        for (size_t i = 0; i < ((n + 3) & ~size_t(3)); ++i) {
            chip.Write8(RAM_CMD + wr, i < n ? data[i] : 0);
            wr = (wr + 1) & 0xFFF;
        }
    }
    // Sends the terminating zero as well, hence size() + 1. "Hi!" fills exactly one word, while
    // "ab" takes three bytes and one of padding.
    void Str(const std::string& s) {
        Bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.size() + 1);
    }
    // Starts the co-processor on what was written, as a write of REG_CMD_WRITE does.
    void Go() { chip.SetRegister(REG_CMD_WRITE, wr); }
    // The two registers meet once the ring has been consumed. A command still waiting for input
    // keeps them apart, and a fault puts kCoprocessorFault in the read register, so tests that
    // expect a fault compare that register directly.
    bool Idle() { return chip.Register(REG_CMD_READ) == chip.Register(REG_CMD_WRITE); }
    // Commands write their answers over the placeholder words queued for them, so results are
    // found by counting back from the write offset: Result(1) is the last word. Call it before
    // queueing more. The mask lets the count cross the ring's start, from offset 0 back to 0xFFC.
    uint32_t Result(uint32_t wordsFromEnd) {
        return chip.Read32(RAM_CMD + ((wr - 4 * wordsFromEnd) & 0xFFF));
    }

    // Looks at the list being built. Tests that end their list with a swap read
    // chip.Frames().back() instead.
    std::vector<uint32_t> DlWords() { return chip.CurrentFrame().dlWords; }
    // Takes the metrics from the model's own ROM, so expected positions follow the font data and
    // not copied numbers. The table at ROM_FONTROOT begins with font 16, so font 28 is block 12; a
    // smaller number than 16 would wrap the offset.
    simfonts::FontMetrics Rom(int font) {
        uint8_t block[simfonts::kMetricBlockSize];
        chip.ReadBlock(chip.Read32(ROM_FONTROOT) + uint32_t(font - 16) * simfonts::kMetricBlockSize,
                       block, sizeof block);
        return simfonts::Font_ParseMetrics(block);
    }
    // A frame: DLSTART, CLEAR, ... then DISPLAY, SWAP.
    void Open() { Words({0xFFFFFF00, simdl::ClearColorRgb(0), simdl::Clear(1, 1, 1)}); }
    // The swap is queued behind DISPLAY and only happens in Go, so the picture can be examined
    // once this returns.
    void Close() {
        Words({simdl::Display(), 0xFFFFFF01});
        Go();
    }
    void Frame(std::initializer_list<uint32_t> ws) {
        Open();
        Words(ws);
        Close();
    }
    const simrender::Frame& Shown() { return ChipDraw_LastFrame(chip); }
};

// The expected positions show what the option bits do to the anchor (100, 50): 512 moves the text
// left by half its width, 2048 by its full width, and 1024 moves it up by half the font height.
// 1536 is 512 and 1024 together. The halves are integer divisions.
TEST_F(Coproc, TextAdvancesByTheFontWidthsAndAlignsByItsOptions) {
    const simfonts::FontMetrics m = Rom(28);
    const int width = m.widths[int('H')] + m.widths[int('i')] + m.widths[int('!')];
    struct Case {
        uint32_t options;
        int x, y; // first glyph
    } cases[] = {{0, 100, 50},
                 {512, 100 - width / 2, 50},
                 {2048, 100 - width, 50},
                 {1024, 100, 50 - int(m.height) / 2},
                 {1536, 100 - width / 2, 50 - int(m.height) / 2}};
    for (const Case& c : cases) {
        // Empties the log so that at(0) below finds this case's command and not the one from the
        // first round.
        chip.ClearLog();
        Words({0xFFFFFF00, 0xFFFFFF0C, Pair(100, 50), Pair(28, int(c.options))});
        Str("Hi!");
        Go();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(DlWords(),
                  (std::vector<uint32_t>{
                      simdl::Begin(simdl::kBitmaps),
                      simdl::Vertex2ii(uint32_t(c.x), uint32_t(c.y), 28, 'H'),
                      simdl::Vertex2ii(uint32_t(c.x + m.widths[int('H')]), uint32_t(c.y), 28, 'i'),
                      simdl::Vertex2ii(uint32_t(c.x + m.widths[int('H')] + m.widths[int('i')]),
                                       uint32_t(c.y), 28, '!')}))
            << "options " << c.options;
        // The log splits the packed words into separate arguments, so two words after the command
        // give four entries: x, y, font and options.
        const CoLogEntry& e = *chip.CurrentFrame().Commands(0xFFFFFF0C).at(0);
        EXPECT_EQ(e.text, "Hi!");
        EXPECT_EQ(e.args, (std::vector<int64_t>{100, 50, 28, int64_t(c.options)}));
    }
}

// VERTEX2II has nine unsigned bits for each coordinate, 0 to 511, so neither -3 nor 600 fits.
// VERTEX2F carries no handle or cell, so these are set by words of their own. VertexFormat(0)
// makes its units whole pixels, and the saved context keeps these settings from leaking into the
// rest of the list.
TEST_F(Coproc, TextOutsideVertex2iiRangeUsesVertex2fInASavedContext) {
    const simfonts::FontMetrics m = Rom(26);
    Words({0xFFFFFF00, 0xFFFFFF0C, Pair(-3, 600), Pair(26, 0)});
    Str("ab");
    Go();
    EXPECT_EQ(DlWords(),
              (std::vector<uint32_t>{simdl::Begin(simdl::kBitmaps), simdl::SaveContext(),
                                     simdl::BitmapHandle(26), simdl::VertexFormat(0),
                                     simdl::Cell('a'), simdl::Vertex2f(-3, 600), simdl::Cell('b'),
                                     simdl::Vertex2f(-3 + m.widths[int('a')], 600),
                                     simdl::RestoreContext()}));
}

TEST_F(Coproc, RomFontTextIsDrawnWithItsGlyphs) {
    Open();
    Words({simdl::ColorRgb(0xFFFFFF), 0xFFFFFF0C, Pair(10, 10), Pair(31, 0)});
    Str("W");
    Close();
    const simfonts::FontMetrics m = Rom(31);
    int lit = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool on = Frame_Rgb(Shown(), x, y) != 0;
            // The cell is the glyph's advance width by the font height, with two columns to spare
            // on the right because a glyph may reach past its advance.
            bool inCell = x >= 10 && x < 10 + int(m.widths[int('W')]) + 2 && y >= 10 &&
                          y < 10 + int(m.height);
            // Each bool adds 0 or 1, so the two counts split the lit pixels of the scanned corner
            // between the cell and its surroundings.
            lit += on && inCell;
            outside += on && !inCell;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
}

// The number base is set by a command of its own, so each case sends it before the number. The low
// option bits give the minimum digit count: 42 with 5 becomes 00042. Base 16 with options 0 shows
// the 32-bit pattern, so -1 becomes ffffffff.
TEST_F(Coproc, NumberFormatsInTheBaseWithMinimumDigits) {
    struct Case {
        uint32_t base;
        uint32_t options;
        int32_t value;
        const char* text;
    } cases[] = {{10, 0, -42, "-42"},
                 {10, 5, 42, "00042"},
                 {16, 0, 255, "ff"},
                 {16, 0, -1, "ffffffff"},
                 {2, 0, 5, "101"}};
    for (const Case& c : cases) {
        // No DLSTART is sent in this test, so clearing the log is what keeps the word count below
        // to a single case.
        chip.ClearLog();
        Words({0xFFFFFF38, c.base, 0xFFFFFF2E, Pair(0, 0), Pair(20, int(c.options)),
               uint32_t(c.value)});
        Go();
        const CoLogEntry& e = *chip.CurrentFrame().Commands(0xFFFFFF2E).at(0);
        EXPECT_EQ(e.text, c.text);
        // The value comes after x, y, font and options, which makes it argument 4.
        EXPECT_EQ(e.args[4], c.value);
        // One BEGIN and then one vertex for each character: "-42" gives four words.
        EXPECT_EQ(DlWords().size(), 1 + std::string(c.text).size());
    }
    // The expected fault comes last, as nothing here resets the co-processor afterwards. The other
    // tests that provoke a fault keep to the same order.
    Words({0xFFFFFF38, 1}); // base 1 is not a number base
    Go();
    EXPECT_EQ(chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// Builds a font by hand: one width byte for each character code, then the height at byte 140. With
// widths of 18 and 7 for I, the text "AIB" from x = 100 puts its glyphs at 100, 118 and 125.
TEST_F(Coproc, SetFontBindsAMetricBlockInGraphicsMemory) {
    uint8_t block[148] = {};
    for (int c = 32; c < 127; ++c)
        block[c] = 18;
    block[int('I')] = 7;
    block[140] = 25; // height
    chip.WriteBlock(1000, block, sizeof block);
    Words({0xFFFFFF2B, 14, 1000, 0xFFFFFF0C, Pair(100, 100), Pair(14, 0)});
    Str("AIB");
    Go();
    EXPECT_EQ(DlWords(), (std::vector<uint32_t>{simdl::Begin(simdl::kBitmaps),
                                                simdl::Vertex2ii(100, 100, 14, 'A'),
                                                simdl::Vertex2ii(118, 100, 14, 'I'),
                                                simdl::Vertex2ii(125, 100, 14, 'B')}));
    Words({0xFFFFFF2B, 14, RAM_DL}); // not in memory that holds fonts
    Go();
    EXPECT_EQ(chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// Handle 1 is bound to ROM font 34, and the text then names the handle: its vertex carries 1, not
// 34. The six setup words come from the binding command, ahead of the BEGIN of the text. Font 34
// is accepted and 35 faults.
TEST_F(Coproc, RomFontBindsAHandleAndEmitsItsBitmapSetup) {
    const simfonts::FontMetrics m = Rom(34);
    Words({0xFFFFFF3F, 1, 34, 0xFFFFFF0C, Pair(0, 0), Pair(1, 0)});
    Str("7");
    Go();
    EXPECT_EQ(DlWords(), (std::vector<uint32_t>{
                             simdl::BitmapHandle(1), simdl::BitmapSource(m.address),
                             simdl::BitmapLayout(m.format, m.stride, m.height),
                             simdl::BitmapLayoutH(m.stride, m.height),
                             simdl::BitmapSize(0, 0, 0, m.maxWidth, m.height),
                             simdl::BitmapSizeH(m.maxWidth, m.height),
                             simdl::Begin(simdl::kBitmaps), simdl::Vertex2ii(0, 0, 1, '7')}));
    Words({0xFFFFFF3F, 1, 35});
    Go();
    EXPECT_EQ(chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// The command gets no stride and has to derive it from format and width. RGB565 takes two bytes a
// pixel, so 58 pixels give 116. Format 1 takes one bit a pixel, so 600 give 75. BITMAP_SIZE holds
// only nine bits of width, so 600 also needs BITMAP_SIZE_H.
TEST_F(Coproc, SetBitmapEmitsSourceLayoutAndSize) {
    Words({0xFFFFFF43, 4096, Pair(7, 58), 75, 0xFFFFFF43, 0, Pair(1, 600), 2});
    Go();
    EXPECT_EQ(DlWords(), (std::vector<uint32_t>{
                             simdl::BitmapSource(4096), simdl::BitmapLayout(7, 116, 75),
                             simdl::BitmapLayoutH(116, 75), simdl::BitmapSize(0, 0, 0, 58, 75),
                             simdl::BitmapSizeH(58, 75), simdl::BitmapSource(0),
                             simdl::BitmapLayout(1, 75, 2), simdl::BitmapLayoutH(75, 2),
                             simdl::BitmapSize(0, 0, 0, 600, 2), simdl::BitmapSizeH(600, 2)}));
}

// Pixels alternate blue and red in running order, starting with blue; green stays at the vector's
// initial zero. The first two pixels thus tell whether channel order and pixel order survive
// decoding.
std::vector<uint8_t> TestPng(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w * h * 3));
    for (int i = 0; i < w * h; ++i) {
        rgb[size_t(i * 3)] = uint8_t(i % 2 ? 255 : 0);
        rgb[size_t(i * 3 + 2)] = uint8_t(i % 2 ? 0 : 255);
    }
    std::vector<uint8_t> png;
    Png_Encode(rgb.data(), w, h, 3, png);
    return png;
}

TEST_F(Coproc, LoadImageDecodesToRgb565AndReportsItsProperties) {
    const std::vector<uint8_t> png = TestPng(5, 3);
    // The picture follows its command directly in the ring. The three zeros of the next command
    // are placeholders that receive the end address, width and height.
    Words({0xFFFFFF24, 2000, 0});
    Bytes(png.data(), png.size());
    Words({0xFFFFFF25, 0, 0, 0});
    Go();
    ASSERT_TRUE(Idle());
    // Fifteen RGB565 pixels of two bytes take 30 bytes, so the first free address is 2030.
    EXPECT_EQ(Result(3), 2000u + 5 * 3 * 2);
    EXPECT_EQ(Result(2), 5u);
    EXPECT_EQ(Result(1), 3u);
    EXPECT_EQ(chip.Read16(2000), 0x001F); // blue
    EXPECT_EQ(chip.Read16(2002), 0xF800); // red
    EXPECT_EQ(DlWords(),
              (std::vector<uint32_t>{simdl::BitmapSource(2000), simdl::BitmapLayout(7, 10, 3),
                                     simdl::BitmapLayoutH(10, 3), simdl::BitmapSize(0, 0, 0, 5, 3),
                                     simdl::BitmapSizeH(5, 3)}));
    const CoLogEntry& load = *chip.CurrentFrame().Commands(0xFFFFFF24).at(0);
    // The payload is counted with its zero padding, since the commands behind it start on a word
    // boundary.
    EXPECT_EQ(load.payloadBytes, (png.size() + 3) & ~size_t(3));
    // CMD_GETPTR reports the same end.
    Words({0xFFFFFF23, 0});
    Go();
    EXPECT_EQ(Result(1), 2030u);
}

TEST_F(Coproc, LoadImageWithNoDlEmitsNothingAndTakesOnlyItsOwnWords) {
    const std::vector<uint8_t> png = TestPng(2, 2);
    // The picture arrives in two pieces, with a command queued behind it.
    Words({0xFFFFFF24, 0, 2});
    // Rounds half the size down to a multiple of 4, so Bytes adds no padding in the middle of the
    // picture. A file of 75 bytes would be cut at 36.
    const size_t half = png.size() / 8 * 4;
    Bytes(png.data(), half);
    Go();
    EXPECT_TRUE(DlWords().empty());
    // Address 2 holds the second pixel, which is red once decoded; zero here means that the half
    // picture has not reached it.
    EXPECT_EQ(chip.Read16(2), 0);
    Bytes(png.data() + half, png.size() - half);
    Words({0xFFFFFF0C, Pair(1, 2), Pair(20, 0)});
    Str("x");
    Go();
    ASSERT_TRUE(Idle());
    // The text queued behind the picture must run as a command and not be swallowed as picture
    // data. Option 2 suppresses the bitmap setup words, so only the text's own words appear.
    EXPECT_EQ(DlWords(), (std::vector<uint32_t>{simdl::Begin(simdl::kBitmaps),
                                                simdl::Vertex2ii(1, 2, 20, 'x')}));
    EXPECT_EQ(chip.Read16(2), 0xF800);
}

// The bytes start with neither a PNG nor a JPEG signature. The command must stop with a fault and
// not go on waiting for more data.
TEST_F(Coproc, LoadImageFaultsOnSomethingElse) {
    const uint8_t junk[16] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i',
                              'm', 'a', 'g', 'e', 0,   0,   0,   0};
    Words({0xFFFFFF24, 0, 0});
    Bytes(junk, sizeof junk);
    Go();
    EXPECT_EQ(chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// Inputs are 16.16 fixed point and the emitted coefficients 8.8, so 0.5 is 128 and -5 is -1280.
// Check with bitmap x = 0: it is shown at screen x = 10, and 10 / 2 - 5 leads back to 0.
TEST_F(Coproc, MatrixCommandsWriteTheInverseAsBitmapTransform) {
    // Scale by 2 then move 10 px right: screen = 2 * bitmap + (10, 0) ...
    Words({0xFFFFFF26, 0xFFFFFF27, uint32_t(10 << 16), 0, 0xFFFFFF28, uint32_t(2 << 16),
           uint32_t(2 << 16), 0xFFFFFF2A});
    Go();
    // ... so bitmap = screen / 2 - (5, 0): A = E = 0.5, C = -5 px.
    EXPECT_EQ(DlWords(), (std::vector<uint32_t>{
                             simdl::BitmapTransform(0, 128), simdl::BitmapTransform(1, 0),
                             simdl::BitmapTransform(2, -5 * 256), simdl::BitmapTransform(3, 0),
                             simdl::BitmapTransform(4, 128), simdl::BitmapTransform(5, 0)}));
    // The log is cleared so that only the second matrix is compared. The angle counts 65536 to a
    // full turn, which makes 16384 a quarter.
    chip.ClearLog();
    // A quarter turn: x' = -y, y' = x on the screen; the inverse has B = 1, D = -1.
    Words({0xFFFFFF26, 0xFFFFFF29, 16384, 0xFFFFFF2A});
    Go();
    EXPECT_EQ(DlWords(),
              (std::vector<uint32_t>{simdl::BitmapTransform(0, 0), simdl::BitmapTransform(1, 256),
                                     simdl::BitmapTransform(2, 0), simdl::BitmapTransform(3, -256),
                                     simdl::BitmapTransform(4, 0), simdl::BitmapTransform(5, 0)}));
}

TEST_F(Coproc, BitmapTransformSolvesThreePointPairs) {
    // Converts whole numbers to the 16.16 fixed point of the command. The three screen points come
    // first, then the three bitmap points, and the last word is a placeholder for the result.
    auto f = [](int v) { return uint32_t(v * 65536); };
    // Screen (0,0) (10,0) (0,10) show bitmap (0,0) (5,0) (0,5): half scale.
    Words(
        {0xFFFFFF21, f(0), f(0), f(10), f(0), f(0), f(10), f(0), f(0), f(5), f(0), f(0), f(5), 0});
    Go();
    EXPECT_EQ(Result(1), 0u);
    EXPECT_EQ(DlWords().at(0), simdl::BitmapTransform(0, 128));
    EXPECT_EQ(DlWords().at(4), simdl::BitmapTransform(4, 128));
    chip.ClearLog();
    // The screen points (0,0), (1,1) and (2,2) lie on one line, so no transform can be solved from
    // them. The command reports 0xFFFF and emits no words, without a fault.
    Words({0xFFFFFF21, f(0), f(0), f(1), f(1), f(2), f(2), f(0), f(0), f(5), f(0), f(0), f(5), 0});
    Go();
    EXPECT_EQ(Result(1), 0xFFFFu);
    EXPECT_TRUE(DlWords().empty());
}

TEST_F(Coproc, TouchReadsTagAndTrackerOfTheLastFrame) {
    // 0x8000 in both halves is the reading for no touch.
    EXPECT_EQ(chip.Register(REG_TOUCH_SCREEN_XY), 0x80008000u);
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG_XY), 0x80008000u);
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 0u);
    // A vertical tracked bar (tag 5) and a rotary area (tag 6).
    Frame({simdl::LineWidth(8), simdl::Begin(simdl::kRects), simdl::Tag(5),
           simdl::Vertex2ii(300, 100, 0, 0), simdl::Vertex2ii(315, 199, 0, 0), simdl::Tag(6),
           simdl::Vertex2ii(0, 0, 0, 0), simdl::Vertex2ii(99, 99, 0, 0), 0xFFFFFF2C, Pair(300, 100),
           Pair(16, 100), 5, 0xFFFFFF2C, Pair(50, 50), Pair(1, 1), 6});
    ASSERT_TRUE(Idle());
    ChipDraw_Touch(chip, 305, 150);
    EXPECT_EQ(chip.Register(REG_TOUCH_SCREEN_XY), uint32_t(305 << 16 | 150));
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG_XY), uint32_t(305 << 16 | 150));
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 5u);
    // The low half holds the tag and the high half the position along the track in 65536ths. Row
    // 150 is 50 rows into a track of 100 that starts at 100, which gives 32768.
    EXPECT_EQ(chip.Register(REG_TRACKER), uint32_t(32768u << 16 | 5)); // half way down
    ChipDraw_Touch(chip, 305, 199);
    // 99 * 65536 / 100 is 64880.64, and the fraction is dropped.
    EXPECT_EQ(chip.Register(REG_TRACKER) >> 16, 64880u); // 99 of 100 pixels
    // Rotary: a quarter turn clockwise from straight down is to the left.
    ChipDraw_Touch(chip, 20, 50);
    // A track size of 1 by 1 makes the tracker report an angle around its centre. (20, 50) lies
    // straight left of (50, 50), a quarter of 65536.
    EXPECT_EQ(chip.Register(REG_TRACKER), uint32_t(16384u << 16 | 6));
    ChipDraw_Touch(chip, 200, 50); // untagged background
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 0u);
    EXPECT_EQ(chip.Register(REG_TRACKER), 0u);
    ChipDraw_Release(chip);
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 0u);
    EXPECT_EQ(chip.Register(REG_TOUCH_SCREEN_XY), 0x80008000u);
}

TEST_F(Coproc, CalibrateWaitsForTheScriptedTapsThenAnswersOne) {
    // Two taps are needed here, so the command has to survive the first one, press and release,
    // and stay pending.
    ChipDraw_SetCalibrationTaps(chip, 2);
    Words({0xFFFFFF00, 0xFFFFFF15, 0});
    Go();
    EXPECT_FALSE(Idle());
    ChipDraw_Touch(chip, 10, 10);
    ChipDraw_Release(chip);
    EXPECT_FALSE(Idle());
    // Read just before the last tap, so the increase by one below belongs to the end of the
    // calibration. The final tap completes on the press; no release is sent.
    const uint32_t swaps = chip.SwapCount();
    ChipDraw_Touch(chip, 300, 200);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Result(1), 1u);
    EXPECT_EQ(chip.SwapCount(), swaps + 1); // the target screen was shown
    EXPECT_EQ(chip.Frames().back().Commands(0xFFFFFF15).size(), 1u);
}

// The target dot sits a fifth of the way into the logical screen, which is
// 240 x 320 in portrait.
TEST_F(Coproc, CalibrateDotFollowsTheLogicalScreen) {
    struct Case {
        uint32_t rotate;
        // A fifth of 320 is 64 and of 240 is 48. Rotations 2 and 7 have bit 1 set, which selects
        // portrait and swaps the two.
        int x, y;
    } cases[] = {{0, 64, 48}, {1, 64, 48}, {2, 48, 64}, {7, 48, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        chip.SetRegister(REG_ROTATE, c.rotate);
        Words({0xFFFFFF00, 0xFFFFFF15, 0});
        Go();
        // No taps have been scripted in this test, and the command then finishes without waiting
        // for a touch.
        ASSERT_TRUE(Idle());
        const std::vector<uint32_t>& shown = chip.Frames().back().displayList;
        // VERTEX2F counts in sixteenths of a pixel by default, hence the factor 16.
        EXPECT_NE(std::find(shown.begin(), shown.end(), simdl::Vertex2f(c.x * 16, c.y * 16)),
                  shown.end());
    }
}

TEST_F(Coproc, Snapshot2CopiesTheShownPixels) {
    // A point size of 8 sixteenths is a radius of half a pixel, so only (3, 7) turns red. The
    // snapshot of x = 2 to 4 in that row then has background on both sides of it.
    Frame({simdl::ClearColorRgb(0x123456), simdl::Clear(1, 1, 1), simdl::ColorRgb(0xFF0000),
           simdl::PointSize(8), simdl::Begin(simdl::kPoints), simdl::Vertex2ii(3, 7, 0, 0)});
    Words({0xFFFFFF37, 0x20, 5000, Pair(2, 7), Pair(3, 1), 0xFFFFFF37, 7, 6000, Pair(318, 0),
           Pair(4, 1)});
    Go();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(chip.Read32(5000), 0xFF123456u);
    EXPECT_EQ(chip.Read32(5004), 0xFFFF0000u);
    EXPECT_EQ(chip.Read32(5008), 0xFF123456u);
    // The channels 0x12, 0x34 and 0x56 shorten to 2, 13 and 10, and 2 << 11 | 13 << 5 | 10 is
    // 0x11AA.
    EXPECT_EQ(chip.Read16(6000), 0x11AAu); // 0x123456 as RGB565
    // The copy starts at x = 318 with two bytes a pixel, so address 6004 stands for x = 320, the
    // first column outside the 320-pixel frame.
    EXPECT_EQ(chip.Read16(6004), 0u);      // past the right edge
    // Two pixels of four bytes need 8 bytes, but only 4 are left before the end of graphics
    // memory.
    Words({0xFFFFFF37, 0x20, RAM_G_SIZE - 4, Pair(0, 0), Pair(2, 1)});
    Go();
    EXPECT_EQ(chip.Register(REG_CMD_READ), kCoprocessorFault);
}

// Where CMD_SETROTATE puts logical (10, 20) on the panel (the table in
// Frame.h, worked out by hand); a touch there reads (10, 20) back.
TEST_F(Coproc, SetRotateTurnsThePictureAndTheTouchPoint) {
    // The panel is 320 by 240, so a mirrored axis counts from 319 or 239. Rotation 1 mirrors both:
    // 319 - 10 = 309 and 239 - 20 = 219. Rotation 2 swaps the axes and mirrors the new y: (20, 239
    // - 10).
    const struct {
        uint32_t rotate;
        int panelX, panelY;
    } cases[] = {{0, 10, 20},  {1, 309, 219}, {2, 20, 229}, {3, 299, 10},
                 {4, 309, 20}, {5, 10, 219},  {6, 20, 10},  {7, 299, 229}};
    for (const auto& c : cases) {
        Words({0xFFFFFF36, c.rotate});
        // A rectangle with equal corners and a line width of half a pixel covers a single pixel.
        // CLEAR_TAG 0 leaves tag 9 on that pixel alone.
        Frame({simdl::ClearTag(0), simdl::Clear(1, 1, 1), simdl::Tag(9), simdl::LineWidth(8),
               simdl::Begin(simdl::kRects), simdl::Vertex2ii(10, 20, 0, 0),
               simdl::Vertex2ii(10, 20, 0, 0)});
        ASSERT_TRUE(Idle());
        EXPECT_EQ(chip.Register(REG_ROTATE), c.rotate);
        EXPECT_EQ(Frame_Rgb(Shown(), c.panelX, c.panelY), 0xFFFFFFu) << "rotate " << c.rotate;
        // The unrotated spot must be dark in the other seven cases, which shows that the pixel
        // moved.
        EXPECT_EQ(Frame_Rgb(Shown(), 10, 20) != 0, c.rotate == 0) << "rotate " << c.rotate;
        // The touch goes in with panel coordinates and the registers give it back in logical ones,
        // so drawing and touch must use matching mappings.
        ChipDraw_Touch(chip, c.panelX, c.panelY);
        EXPECT_EQ(chip.Register(REG_TOUCH_SCREEN_XY), uint32_t(10 << 16 | 20))
            << "rotate " << c.rotate;
        EXPECT_EQ(chip.Register(REG_TOUCH_TAG_XY), uint32_t(10 << 16 | 20));
        EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 9u) << "rotate " << c.rotate;
        ChipDraw_Release(chip);
    }
}

TEST_F(Coproc, PortraitTrackerFollowsTheLogicalTrack) {
    // REG_ROTATE written directly counts as CMD_SETROTATE does.  A horizontal
    // track along logical y = 300 (only on the portrait screen), x 20..219.
    chip.SetRegister(REG_ROTATE, 2);
    Frame({simdl::LineWidth(8), simdl::Begin(simdl::kRects), simdl::Tag(5),
           simdl::Vertex2ii(20, 290, 0, 0), simdl::Vertex2ii(219, 309, 0, 0), 0xFFFFFF2C,
           Pair(20, 290), Pair(200, 20), 5});
    ASSERT_TRUE(Idle());
    // Logical (120, 300) is panel (300, 119): half way along the track.
    ChipDraw_Touch(chip, 300, 119);
    EXPECT_EQ(chip.Register(REG_TOUCH_TAG), 5u);
    EXPECT_EQ(chip.Register(REG_TOUCH_SCREEN_XY), uint32_t(120 << 16 | 300));
    // Logical x = 120 is 100 pixels into a track of 200 that starts at 20, so the position is half
    // of 65536.
    EXPECT_EQ(chip.Register(REG_TRACKER), uint32_t(32768u << 16 | 5));
    // Logical (20, 300): the start of the track, at the panel's bottom edge.
    ChipDraw_Touch(chip, 300, 219);
    // The position is 0 but the tag is still reported, unlike a touch on untagged ground, where
    // the whole register is 0.
    EXPECT_EQ(chip.Register(REG_TRACKER), uint32_t(0u << 16 | 5));
}

TEST_F(Coproc, ButtonShowsItsFaceAndLabelAndKeepsTheListState) {
    Open();
    Words({0xFFFFFF0A, 0x0000FF, simdl::ColorRgb(0xFFFFFF), 0xFFFFFF0D, Pair(100, 100),
           Pair(80, 30), Pair(27, 256)});
    Str("Go");
    Close();
    ASSERT_TRUE(Idle());
    const simrender::Frame& f = Shown();
    // The button sets option 256 for a flat face, so a pixel near the corner shows the plain
    // foreground colour with no shading.
    EXPECT_EQ(Frame_Rgb(f, 102, 102), 0x0000FFu); // flat face
    EXPECT_EQ(Frame_Rgb(f, 99, 115), 0u);
    int white = 0;
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 180; ++x)
            white += Frame_Rgb(f, x, y) == 0xFFFFFF;
    EXPECT_GT(white, 10); // the label
    // The face was drawn in a saved context: the list's colour is back.
    const std::vector<uint32_t>& words = chip.Frames().back().dlWords;
    // Words 0 to 2 are the clear colour, the clear and the list's own colour; DLSTART and the
    // foreground command emit none. Word 3 is therefore the first that the button writes.
    EXPECT_EQ(words[3], simdl::SaveContext());
}

TEST_F(Coproc, SliderAndToggleShowTheirValue) {
    Frame({0xFFFFFF0A, 0xFF0000, 0xFFFFFF09, 0x00FF00, 0xFFFFFF10, Pair(10, 10), Pair(200, 10),
           Pair(0, 25), 100});
    ASSERT_TRUE(Idle());
    // 25 of 100 on a bar 200 wide ends the filled part at about x = 60, so 30 lies in it and 150
    // beyond it.
    EXPECT_EQ(Frame_Rgb(Shown(), 30, 15), 0xFF0000u);  // filled quarter
    EXPECT_EQ(Frame_Rgb(Shown(), 150, 15), 0x00FF00u); // rest of the bar
    chip.ClearLog();
    Open();
    Words({0xFFFFFF12, Pair(10, 10), Pair(100, 27), Pair(0, 65535)});
    // Byte 0xFF separates the off label from the on label, and state 65535 picks the second. In
    // C++ a hex escape takes in following hex digits, so a second label starting with a to f would
    // need a split literal.
    Str("off\xFFon");
    Close();
    ASSERT_TRUE(Idle());
    const CoLogEntry& t = *chip.Frames().back().Commands(0xFFFFFF12).at(0);
    EXPECT_EQ(t.text, "off\xFFon");
    EXPECT_EQ(t.args, (std::vector<int64_t>{10, 10, 100, 27, 0, 65535}));
    // Only "on" is written: two glyphs.
    int cells = 0;
    // VERTEX2II is the command here with the top bit set, so this counts glyphs. The label "off"
    // would have given three.
    for (uint32_t w : chip.Frames().back().dlWords)
        cells += (w >> 31) == 1;
    EXPECT_EQ(cells, 2);
}

// Every widget draws inside its own area and leaves the list's context as
// it found it (each SAVE_CONTEXT has its RESTORE_CONTEXT).
TEST_F(Coproc, WidgetsDrawInTheirAreaAndRestoreTheContext) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        const char* text;   // string parameter, or null
        // The far edges are exclusive. A circle of radius 40 around 100 reaches pixel 140, hence
        // 141.
        int x0, y0, x1, y1; // where pixels may appear
    } cases[] = {
        {"progress",
         {0xFFFFFF0F, Pair(20, 20), Pair(100, 12), Pair(0, 30), 100},
         nullptr,
         20,
         20,
         120,
         32},
        {"scrollbar",
         {0xFFFFFF11, Pair(20, 20), Pair(12, 100), Pair(0, 10), Pair(20, 100)},
         nullptr,
         20,
         20,
         32,
         120},
        {"gauge",
         {0xFFFFFF13, Pair(100, 100), Pair(40, 0), Pair(5, 2), Pair(30, 100)},
         nullptr,
         60,
         60,
         141,
         141},
        {"clock",
         {0xFFFFFF14, Pair(100, 100), Pair(40, 0), Pair(3, 20), Pair(40, 0)},
         nullptr,
         60,
         60,
         141,
         141},
        {"gradient",
         {0xFFFFFF0B, Pair(0, 0), 0x0000FF, Pair(0, 239), 0xFF0000},
         nullptr,
         0,
         0,
         320,
         240},
        {"spinner", {0xFFFFFF16, Pair(100, 100), Pair(0, 0)}, nullptr, 80, 80, 121, 121},
        {"button", {0xFFFFFF0D, Pair(20, 20), Pair(60, 24), Pair(26, 0)}, "OK", 20, 20, 80, 44},
        {"toggle",
         {0xFFFFFF12, Pair(20, 20), Pair(60, 26), Pair(0, 0)},
         "no\xFFyes",
         20,
         20,
         80,
         36},
    };
    for (const Case& c : cases) {
        chip.ClearLog();
        Open();
        Word(simdl::ColorRgb(0xFFFFFF));
        for (uint32_t w : c.words)
            Word(w);
        // The string has to follow the parameter words directly. Widgets without text skip it,
        // since a std::string must not be built from a null pointer.
        if (c.text) Str(c.text);
        Close();
        ASSERT_TRUE(Idle()) << c.name;
        int inside = 0, outside = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x) {
                bool lit = Frame_Rgb(Shown(), x, y) != 0;
                bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                inside += lit && in;
                outside += lit && !in;
            }
        // Guards against a widget that draws nothing, which would pass the check for stray pixels.
        EXPECT_GT(inside, 20) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
        // The depth is checked at each word as well as at the end: a RESTORE ahead of its SAVE
        // would also end at 0.
        int depth = 0;
        for (uint32_t w : chip.Frames().back().dlWords) {
            depth += w == simdl::SaveContext();
            depth -= w == simdl::RestoreContext();
            EXPECT_GE(depth, 0) << c.name;
        }
        EXPECT_EQ(depth, 0) << c.name;
    }
}

// Compresses a picture of one grey level in memory with libjpeg. The standard error handler ends
// the process on failure, so there is no error path here.
std::vector<uint8_t> GreyJpeg(int w, int h, uint8_t level) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler must be set before jpeg_create_compress, which reports its own failures
    // through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // A null buffer with size 0 tells jpeg_mem_dest to allocate one, which then belongs to the
    // caller.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so that has to be filled in first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(w * 3), level);
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    // Flushes the remaining data and sets the final buffer pointer and size, so the copy below
    // must come after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress doesn't release the output buffer.
    free(out);
    return bytes;
}

TEST_F(Coproc, LoadImageTakesAJpegToo) {
    const std::vector<uint8_t> jpg = GreyJpeg(16, 8, 128);
    Words({0xFFFFFF24, 100, 2});
    Bytes(jpg.data(), jpg.size());
    Words({0xFFFFFF25, 0, 0, 0});
    Go();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Result(2), 16u);
    EXPECT_EQ(Result(1), 8u);
    // Level 128 becomes 128 >> 3 = 16 in the five red bits and 128 >> 2 = 32 in the six green
    // bits. JPEG is lossy, so each may be off by one.
    const uint16_t v = chip.Read16(100);
    EXPECT_NEAR(v >> 11, 16, 1); // about 128 grey in RGB565
    EXPECT_NEAR(v >> 5 & 63, 32, 1);
}

} // namespace
