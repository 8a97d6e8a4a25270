// Each demo of PanelDemo run for a few frames on the chip model, with what
// it drew checked in the frame log and in the rendered pixels.
#include "ChipDraw.h"
#include "ChipRegisters.h"
#include "DemoAssets.h"
#include "DemoSimRun.h"
#include "DlEncode.h"
#include "ImageDecode.h"
#include "RomFonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace simrender;

namespace {

// Runs the demo program in-process on a simulated chip and checks its printed text, its logged
// commands and its rendered pixels. RunDemo passes a command line to DemoSim_Run and gathers one
// Shot per finished frame. A demo that would loop on is ended by throwing this empty type from the
// stop callback, and RunDemo catches it and sets the stopped flag. Each test then reads the
// returned DemoRun, comparing logged words and arguments with hand-written values and pixels with
// decoded source images. Tests that need input or a change during the run pass a frame hook, which
// acts between one frame and the next.
struct Stopped {};

// Holds one frame as a private copy of its pixels and log record, so a test can still read it
// after the run has ended.
struct Shot {
    std::unique_ptr<Frame> pixels;
    FrameRecord log;
};

struct DemoRun {
    std::vector<Shot> shots;
    std::string out;
    // Keeps its 0 when the run is stopped by the exception, because the assignment in RunDemo is
    // then skipped. Check stopped before reading 0 as a normal end.
    int status = 0;
    bool stopped = false;
};

using FrameHook = std::function<void(int number, ChipModel& chip)>;

// Runs one demo until it returns or the frame limit stops it. The arguments are those after the
// program name, so {"1"} reaches the demo as argc 2 and an empty list as argc 1.
DemoRun RunDemo(std::vector<std::string> args, int frames, FrameHook hook = {},
                ChipOptions chip = ChipOptions()) {
    DemoRun run;
    DemoSimOptions o;
    o.frames = frames;
    o.chip = chip;
    // Throwing is what gets control back out of a demo that never returns. The exception unwinds
    // through DemoSim_Run to the catch below.
    o.onStop = [] { throw Stopped{}; };
    o.onFrame = [&](int n, ChipModel& model, const Frame& f) {
        // The frame arrives by reference, so it is copied here. The newest record in the model's
        // list belongs to the same frame.
        Shot s{std::make_unique<Frame>(f), model.Frames().back()};
        run.shots.push_back(std::move(s));
        // The hook runs after the shot is stored, so what it changes can show only in later shots.
        // Frame numbers start at 1: a touch made when n is 2 is first seen in shots[2].
        if (hook) hook(n, model);
    };
    args.insert(args.begin(), "PanelDemo-sim");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the run
    // is over.
    for (std::string& a : args)
        argv.push_back(&a[0]);
    // The closing null follows the C convention for argv and is not an argument, hence the size
    // minus one below.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    try {
        run.status = DemoSim_Run(o, int(argv.size()) - 1, argv.data());
    } catch (const Stopped&) {
        run.stopped = true;
    }
    // Placed after the catch so that the capture ends for a stopped run as well as for one that
    // returned.
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives the text commands of a frame in the order they were logged. They come as pointers, not
// copies, so callers keep their DemoRun alive while reading them.
std::vector<const CoLogEntry*> Texts(const FrameRecord& f) {
    return f.Commands(0xFFFFFF0C);
}

// Tells only that the exact word occurs somewhere in the frame, not where or how often. Where
// order matters, as in the line strip test, the display list is walked instead.
bool HasWord(const FrameRecord& f, uint32_t word) {
    for (uint32_t w : f.dlWords)
        if (w == word) return true;
    return false;
}

// Widens 5, 6 and 5 bits to 8 by repeating the top bits at the bottom, so that full intensity
// becomes 255 and not 248. For 0xF800, r is 31 and 31 << 3 | 31 >> 2 is 248 | 7 = 255, giving
// 0xFF0000.
uint32_t Rgb565ToRgb(uint16_t v) {
    uint32_t r = v >> 11, g = v >> 5 & 63, b = v & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// The colour a decoded PNG pixel shows after the chip's RGB565 conversion.
uint32_t PngPixel(const std::vector<uint8_t>& rgb, uint32_t w, uint32_t x, uint32_t y) {
    // Rows are packed at three bytes a pixel with no padding. With w 58, pixel (2, 1) starts at
    // (58 + 2) * 3 = 180.
    const uint8_t* p = &rgb[(y * w + x) * 3];
    return Rgb565ToRgb(simimage::Image_Rgb565(p[0], p[1], p[2]));
}

TEST(DemoRun, FlashingDotAlternatesARedDiscAndBlack) {
    DemoRun r = RunDemo({"1"}, 4);
    ASSERT_TRUE(r.stopped);
    EXPECT_TRUE(Contains(r.out, "1: APP_FlashingDot\n"));
    ASSERT_EQ(r.shots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Frame& f = *r.shots[i].pixels;
        // The first shot shows the dot, the second is black, and so on, so the expected colour
        // follows from the shot's parity.
        const uint32_t disc = i % 2 == 0 ? 0xFF0000u : 0u;
        EXPECT_EQ(Frame_Rgb(f, 200, 200), disc) << i;
        EXPECT_EQ(Frame_Rgb(f, 240, 200), disc) << i; // radius 40
        EXPECT_EQ(Frame_Rgb(f, 200, 160), disc) << i;
        EXPECT_EQ(Frame_Rgb(f, 241, 200), 0u) << i;
        // The centre is (200, 200). This pixel is 29 away on both axes, about 41.0 in all and so
        // beyond the radius of 40, while (172, 172) is 28 away on both, about 39.6, and is still
        // inside.
        EXPECT_EQ(Frame_Rgb(f, 171, 171), 0u) << i; // outside the disc on the diagonal
        EXPECT_EQ(Frame_Rgb(f, 172, 172), disc) << i;
        EXPECT_EQ(Frame_Rgb(f, 171, 200), disc) << i;
        // Sizes and positions are in sixteenths of a pixel, so the radius of 40 is 640.
        EXPECT_TRUE(HasWord(r.shots[i].log, simdl::PointSize(640)));
        EXPECT_TRUE(HasWord(r.shots[i].log, simdl::Vertex2f(200 * 16, 200 * 16)));
    }
}

TEST(DemoRun, VertexTranslateDrawsTheLettersAtTheirShiftedPlaces) {
    DemoRun r = RunDemo({"2"}, 1);
    ASSERT_TRUE(r.stopped);
    EXPECT_TRUE(Contains(r.out, "End of APP_VertexTranslate()\n"));
    ASSERT_EQ(r.shots.size(), 1u);
    const FrameRecord& log = r.shots[0].log;
    EXPECT_TRUE(HasWord(log, simdl::Vertex2ii(100, 100, 30, 'A')));
    // The shift is in sixteenths of a pixel too: 4000 is 250 pixels.
    EXPECT_TRUE(HasWord(log, simdl::VertexTranslateX(4000)));
    EXPECT_TRUE(HasWord(log, simdl::Vertex2ii(500, 200, 30, 'E')));
    // A is on the panel in red; B to E lie right of its 320 pixels.
    int red = 0, other = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            uint32_t c = Frame_Rgb(*r.shots[0].pixels, x, y);
            bool inA = x >= 100 && x < 140 && y >= 100 && y < 149;
            // Only pure red counts as the letter, so blended edge pixels inside the box add to
            // neither sum. Outside the box a pixel of whatever colour but black counts as stray.
            red += c == 0xFF0000 && inA;
            other += c != 0 && !inA;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST(DemoRun, LineStripPlotsTheHeightTable) {
    DemoRun r = RunDemo({"3"}, 1);
    ASSERT_TRUE(r.stopped);
    EXPECT_TRUE(Contains(r.out, "End of APP\n"));
    ASSERT_EQ(r.shots.size(), 1u);
    const FrameRecord& log = r.shots[0].log;
    // The strip: BEGIN(LINE_STRIP) then a vertex per table entry.
    const std::vector<uint32_t>& w = log.displayList;
    size_t begin = 0;
    while (begin < w.size() && w[begin] != simdl::Begin(simdl::kLineStrip))
        ++begin;
    // The last vertex read below is at begin + 1 + 349 = begin + 350, so this keeps the loop
    // within the list. It also fails when the search found no strip, since begin then equals the
    // size.
    ASSERT_LT(begin + 350, w.size());
    for (uint32_t i = 0; i < 350; ++i)
        ASSERT_EQ(w[begin + 1 + i],
                  simdl::Vertex2f(int32_t(40 + i) * 16, (240 - kDemoPlotHeights[i]) * 16))
            << i;
    // Only the first 280 entries can be on the panel: entry 279 is drawn at x 40 + 279 = 319, the
    // last column.
    for (uint32_t i = 0; i < 280; i += 7) {
        int y = 240 - kDemoPlotHeights[i];
        // Heights are measured up from y 240, so an entry of height 0 falls just below the last
        // row and has no pixel to check.
        if (y < kFrameHeight) {
            EXPECT_EQ(Frame_Rgb(*r.shots[0].pixels, int(40 + i), y), 0xFF0000u) << i;
        }
    }
    EXPECT_EQ(Frame_Rgb(*r.shots[0].pixels, 40, 100), 0x808080u); // the vertical axis
    EXPECT_TRUE(HasWord(log, simdl::Begin(simdl::kLines)));
}

TEST(DemoRun, TextShowsTheFixedTextsAndEnds) {
    DemoRun r = RunDemo({"4"}, 5);
    // Five frames are allowed but the demo draws one and returns, so it must not end through the
    // stop callback.
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.out, "4: APP_Text\nEnd of APP_TEXT\nEnd of main()\n"));
    ASSERT_EQ(r.shots.size(), 1u);
    std::vector<const CoLogEntry*> t = Texts(r.shots[0].log);
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(t[0]->text, "Text!");
    // The arguments are x, y, font and options, in that order.
    EXPECT_EQ(t[0]->args, (std::vector<int64_t>{196, 33, 30, 0}));
    const char* labels[] = {"0,0",   "100,0", "200,0",   "300,0",   "400,0",   "0,100",  "0,200",
                            "0,300", "0,400", "100,100", "200,100", "100,200", "200,200"};
    // Each label spells out its own position, so the expected x and y are parsed from the text.
    // Entry 0 is the heading, which is why label i is compared with entry i + 1.
    for (size_t i = 0; i < 13; ++i) {
        int x = 0, y = 0;
        std::sscanf(labels[i], "%d,%d", &x, &y);
        EXPECT_EQ(t[i + 1]->text, labels[i]);
        EXPECT_EQ(t[i + 1]->args, (std::vector<int64_t>{x, y, 20, 0}));
    }
    int lit = 0;
    for (int y = 33; y < 69; ++y)
        for (int x = 196; x < 280; ++x)
            lit += Frame_Rgb(*r.shots[0].pixels, x, y) == 0xFFFFFF;
    EXPECT_GT(lit, 100);
}

TEST(DemoRun, TextModeLinesFromTheCommandLine) {
    DemoRun r = RunDemo({"41", "A", "B", "C"}, 5);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.out, "exit on error"));
    EXPECT_TRUE(
        Contains(r.out, "4: APP_Text: show cmd line strings\nEnd of APP_TEXT\nEnd of main()\n"));
    ASSERT_EQ(r.shots.size(), 1u);
    std::vector<const CoLogEntry*> t = Texts(r.shots[0].log);
    ASSERT_EQ(t.size(), 3u);
    // The first line gets the large font 30 at y 33. The rest use font 27 from y 78 on, 30 pixels
    // apart, so the third is at 108.
    EXPECT_EQ(t[0]->args, (std::vector<int64_t>{10, 33, 30, 0}));
    EXPECT_EQ(t[1]->args, (std::vector<int64_t>{10, 78, 27, 0}));
    EXPECT_EQ(t[2]->args, (std::vector<int64_t>{10, 108, 27, 0}));
    EXPECT_EQ(t[1]->text, "B");
}

TEST(DemoRun, TextModeWithManyLinesKeepsTheFrameInTheRing) {
    std::vector<std::string> args = {"41"};
    for (int i = 0; i < 300; ++i)
        args.push_back("line " + std::to_string(i));
    DemoRun r = RunDemo(args, 5);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.shots.size(), 1u);
    std::vector<const CoLogEntry*> t = Texts(r.shots[0].log);
    // The list must be cut short, yet not to almost nothing. The bounds are loose so that the
    // exact cut can move.
    EXPECT_GT(t.size(), 100u);
    EXPECT_LT(t.size(), 300u);
    EXPECT_EQ(t.back()->text, "line " + std::to_string(t.size() - 1));
}

TEST(DemoRun, TextModeFileRedrawsUntilTheFileIsGone) {
    // Has to be a writable array, because mkstemp puts the real name in place of the X characters.
    char path[] = "/tmp/paneldemo-linesXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The last line has no newline, to check that it is read all the same. The size minus one
    // below keeps the closing zero byte out of the file.
    const char content[] = "first line\nsecond\nthird";
    ASSERT_EQ(write(fd, content, sizeof content - 1), ssize_t(sizeof content - 1));
    close(fd);
    DemoRun r = RunDemo({"42", path}, 10, [&](int n, ChipModel&) {
        // Frame 2 is already recorded when the file goes, so the next attempt to read it fails and
        // the run ends with two shots, well short of the limit of 10.
        if (n == 2) unlink(path);
    });
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.shots.size(), 2u);
    for (const Shot& s : r.shots) {
        std::vector<const CoLogEntry*> t = Texts(s.log);
        ASSERT_EQ(t.size(), 3u);
        EXPECT_EQ(t[0]->text, "first line");
        EXPECT_EQ(t[2]->text, "third");
        EXPECT_EQ(t[2]->args, (std::vector<int64_t>{10, 108, 27, 0}));
    }
    EXPECT_TRUE(Contains(r.out, std::string("4: APP_Text: show strings from file ") + path + "\n"));
    EXPECT_TRUE(Contains(r.out, "line=first line\nline=second\nline=third\n"));
    EXPECT_TRUE(Contains(r.out, std::string("file not found (") + path + ")\nEnd of main()\n"));
}

TEST(DemoRun, TextModeFileMissingEndsAfterTheBringUp) {
    DemoRun r = RunDemo({"42", "/nonexistent/lines.txt"}, 3);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.shots.empty());
    // The chip ID is printed although the file does not exist, which shows that the chip is
    // started before the file is opened.
    EXPECT_TRUE(Contains(r.out, "Chip ID = 0x00011308\n"));
    EXPECT_TRUE(Contains(r.out, "file not found (/nonexistent/lines.txt)\nEnd of main()\n"));
}

TEST(DemoRun, DigitsFontWritesInHandleFourteen) {
    DemoRun r = RunDemo({"5"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    const FrameRecord& log = r.shots[0].log;
    ASSERT_EQ(log.Commands(0xFFFFFF2B).size(), 1u);
    EXPECT_EQ(log.Commands(0xFFFFFF2B)[0]->args, (std::vector<int64_t>{14, 1000}));
    // The source lies below zero because glyphs are found by character code counted from 0. At 3 x
    // 25 = 75 bytes a glyph, 'H' (72) is read at -1252 + 72 * 75 = 4148.
    EXPECT_TRUE(HasWord(log, simdl::BitmapSource(uint32_t(-1252))));
    EXPECT_TRUE(HasWord(log, simdl::BitmapLayout(1, 3, 25)));
    const char* hello = "HELLO";
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(HasWord(log, simdl::Vertex2ii(100 + 18 * i, 100, 14, uint32_t(hello[i]))));
    ASSERT_EQ(log.Commands(0xFFFFFF2E).size(), 1u);
    EXPECT_EQ(log.Commands(0xFFFFFF2E)[0]->text, "12345");
    // Glyph pixels inside the five 18x25 cells, nothing elsewhere.
    int in = 0, out = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            bool lit = Frame_Rgb(*r.shots[0].pixels, x, y) != 0;
            // Five cells 18 wide from x 100 end before 190, and one row of 25 from y 100 ends
            // before 125. The number drawn by the same frame must leave the rest of the panel
            // black.
            bool cells = x >= 100 && x < 190 && y >= 100 && y < 125;
            in += lit && cells;
            out += lit && !cells;
        }
    EXPECT_GT(in, 150);
    EXPECT_EQ(out, 0);
}

TEST(DemoRun, ConvertedBitmapShowsTheRawPixelsAt58By75) {
    DemoRun r = RunDemo({"6"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    ASSERT_EQ(r.shots[0].log.Commands(0xFFFFFF43).size(), 1u);
    EXPECT_EQ(r.shots[0].log.Commands(0xFFFFFF43)[0]->args, (std::vector<int64_t>{0, 7, 58, 75}));
    const Frame& f = *r.shots[0].pixels;
    for (int y = 0; y < 75; y += 5)
        for (int x = 0; x < 58; x += 3) {
            // Each pixel is two bytes, low byte first, in rows of 58 pixels. Pixel (3, 5) starts
            // at (5 * 58 + 3) * 2 = 586.
            uint16_t v = uint16_t(kDemoAntennaRgb565[(y * 58 + x) * 2] |
                                  kDemoAntennaRgb565[(y * 58 + x) * 2 + 1] << 8);
            ASSERT_EQ(Frame_Rgb(f, x, y), Rgb565ToRgb(v)) << x << "," << y;
        }
    // The first pixels past the right and bottom edges must be background, which catches a bitmap
    // drawn too wide or too high.
    EXPECT_EQ(Frame_Rgb(f, 58, 10), 0xFFFFFFu);
    EXPECT_EQ(Frame_Rgb(f, 10, 75), 0xFFFFFFu);
}

TEST(DemoRun, InflateImageShowsTheBitmapAndItsEndAddress) {
    DemoRun r = RunDemo({"7"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    // One byte a pixel, so the picture unpacks to 200 * 141 = 28200 bytes. The demo prints that
    // end address twice, in decimal and as hexadecimal 6e28.
    std::vector<uint8_t> raw(200 * 141);
    // Goes in as the room available and comes back as the number of bytes written, so comparing it
    // with the buffer size proves a full picture.
    uLongf size = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &size, kDemoMarineRgb332Z, kDemoMarineRgb332ZSize), Z_OK);
    ASSERT_EQ(size, raw.size());
    std::vector<const CoLogEntry*> numbers = r.shots[0].log.Commands(0xFFFFFF2E);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->args, (std::vector<int64_t>{300, 260, 30, 0, 28200}));
    EXPECT_EQ(numbers[0]->text, "28200");
    EXPECT_EQ(numbers[1]->text, "6e28");
    const Frame& f = *r.shots[0].pixels;
    // Widens 3, 3 and 2 bits to 8 by repeating them: a red of 5 becomes 160 | 20 | 2 = 182, and a
    // blue of 3 becomes 3 * 85 = 255.
    auto expand = [](uint8_t v) {
        uint32_t r3 = v >> 5, g3 = v >> 2 & 7, b2 = v & 3;
        return (r3 << 5 | r3 << 2 | r3 >> 1) << 16 | (g3 << 5 | g3 << 2 | g3 >> 1) << 8 | b2 * 85;
    };
    for (int y = 0; y < 140; y += 7)
        for (int x = 0; x < 199; x += 11)
            if (100 + x < kFrameWidth && 100 + y < kFrameHeight) {
                ASSERT_EQ(Frame_Rgb(f, 100 + x, 100 + y), expand(raw[size_t(y * 200 + x)]))
                    << x << "," << y;
            }
    EXPECT_EQ(Frame_Rgb(f, 99, 150), 0u);
}

TEST(DemoRun, LoadImagePngReportsAndDrawsTheAntenna) {
    DemoRun r = RunDemo({"8"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    const FrameRecord& log = r.shots[0].log;
    std::vector<const CoLogEntry*> numbers = log.Commands(0xFFFFFF2E);
    ASSERT_EQ(numbers.size(), 4u);
    // Two bytes a pixel make 8700, the end address of a picture loaded at 0. The fourth number
    // shows the same value in hexadecimal, 21fc.
    EXPECT_EQ(numbers[0]->args[4], 58 * 75 * 2);
    EXPECT_EQ(numbers[1]->args[4], 58);
    EXPECT_EQ(numbers[2]->args[4], 75);
    EXPECT_EQ(numbers[3]->text, "21fc");
    EXPECT_EQ(Texts(log).size(), 3u);
    EXPECT_EQ(Texts(log)[0]->text, "End Addr");
    std::vector<uint8_t> rgb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(simimage::Image_DecodeRgb(kDemoAntennaPng, kDemoAntennaPngSize, rgb, w, h));
    // The picture starts at y 200, so only its first 40 of 75 rows are on the panel.
    for (uint32_t y = 0; y < 40; y += 3)
        for (uint32_t x = 0; x < 58; x += 4)
            ASSERT_EQ(Frame_Rgb(*r.shots[0].pixels, int(200 + x), int(200 + y)),
                      PngPixel(rgb, w, x, y))
                << x << "," << y;
}

TEST(DemoRun, MarineReceiverFillsTheScreenWithTheStartPicture) {
    DemoRun r = RunDemo({"13"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    // The end address is 320 * 240 * 2 = 153600 bytes, or 0x25800.
    EXPECT_TRUE(Contains(
        r.out, "End_Address = 0x00025800\nWidth = 320, Height = 240\nEnd of APP_MarineReceiver\n"));
    std::vector<uint8_t> rgb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(simimage::Image_DecodeRgb(kDemoStartScreenPng, kDemoStartScreenPngSize, rgb, w, h));
    ASSERT_EQ(w, 320u);
    ASSERT_EQ(h, 240u);
    // Mismatches are counted, not asserted one by one, so a wrong picture gives one failure with
    // its extent and not up to 76800 messages.
    int wrong = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            wrong += Frame_Rgb(*r.shots[0].pixels, int(x), int(y)) != PngPixel(rgb, w, x, y);
    EXPECT_EQ(wrong, 0);
    // The frame's log holds the loading commands before the drawing.
    EXPECT_EQ(r.shots[0].log.Commands(0xFFFFFF24).size(), 1u);
    EXPECT_EQ(r.shots[0].log.Commands(0xFFFFFF25).size(), 1u);
}

TEST(DemoRun, WidgetsPutsTheBadgeInTheTopRightCorner) {
    DemoRun r = RunDemo({"14"}, 1);
    ASSERT_EQ(r.shots.size(), 1u);
    EXPECT_TRUE(Contains(r.out, "End of APP_Widgets\n"));
    EXPECT_EQ(r.shots[0].log.Commands(0xFFFFFF25).size(), 2u);
    std::vector<uint8_t> rgb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(simimage::Image_DecodeRgb(kDemoStatusIconPng, kDemoStatusIconPngSize, rgb, w, h));
    ASSERT_EQ(w, 54u);
    ASSERT_EQ(h, 20u);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            ASSERT_EQ(Frame_Rgb(*r.shots[0].pixels, int(262 + x), int(6 + y)),
                      PngPixel(rgb, w, x, y));
    EXPECT_EQ(Frame_Rgb(*r.shots[0].pixels, 261, 10), 0u);
}

// A place on the physical panel, used both for touches and for reading pixels.
struct PanelPoint {
    int x, y;
};
PanelPoint Landscape(int x, int y) {
    return {x, y};
}
// Demo 10 sets REG_ROTATE 2: the list draws on a 240 x 320 portrait screen
// turned a quarter counter-clockwise onto the panel (logical x runs up).
PanelPoint Portrait(int x, int y) {
    // Logical y becomes panel x, and logical x counts up from the bottom row. The button centre
    // (140, 215) lands at (215, 99), while the slider's x of 300 would give row -61, off the
    // panel.
    return {y, kFrameHeight - 1 - x};
}

// Button at (100,200) 80x30 with tag 2, slider (300,100) 16x200 with tag 5;
// in portrait the slider lies beyond the screen's right edge (x 240).
void SliderAndButton(const char* index, PanelPoint (*panel)(int, int)) {
    // The mapping function also tells the two demos apart: only the landscape one can have its
    // slider seen and touched.
    const bool sliderShown = panel == Landscape;
    // Touch by touch, shots[2] sees the button pressed and shots[3] the slider pressed, or nothing
    // in portrait. From shots[4] on the finger is up.
    DemoRun r = RunDemo({index}, 6, [&](int n, ChipModel& chip) {
        // Both are the middles of their controls: 100 + 80 / 2 and 200 + 30 / 2 for the button,
        // 300 + 16 / 2 and 100 + 200 / 2 for the slider.
        const PanelPoint button = panel(140, 215), slider = panel(308, 200);
        if (n == 2) ChipDraw_Touch(chip, button.x, button.y);
        if (n == 3 && sliderShown) ChipDraw_Touch(chip, slider.x, slider.y); // half way down
        if (n == 3 && !sliderShown) ChipDraw_Release(chip);
        if (n == 4) ChipDraw_Release(chip);
    });
    ASSERT_TRUE(r.stopped);
    ASSERT_EQ(r.shots.size(), 6u);
    // Frame 1: the calibration screen.
    ASSERT_EQ(Texts(r.shots[0].log).size(), 1u);
    EXPECT_EQ(Texts(r.shots[0].log)[0]->text, "Calibration - Please tap the dots");
    EXPECT_EQ(Texts(r.shots[0].log)[0]->args, (std::vector<int64_t>{10, 100, 22, 0}));
    // The checked access throws when the frame has no such command, so the test fails there and
    // does not read past the end.
    auto button = [&](size_t i) { return r.shots[i].log.Commands(0xFFFFFF0D).at(0); };
    auto slider = [&](size_t i) { return r.shots[i].log.Commands(0xFFFFFF10).at(0); };
    EXPECT_EQ(button(1)->args, (std::vector<int64_t>{100, 200, 80, 30, 27, 0}));
    EXPECT_EQ(button(1)->text, "Button");
    EXPECT_EQ(slider(1)->args, (std::vector<int64_t>{300, 100, 16, 200, 0, 0, 255}));
    // The tracked area must match the slider's rectangle and carry its tag, or touches would be
    // measured against the wrong span.
    EXPECT_EQ(r.shots[1].log.Commands(0xFFFFFF2C).at(0)->args,
              (std::vector<int64_t>{300, 100, 16, 200, 5}));
    // The button's blue face where the panel shows it.
    const PanelPoint face = panel(105, 205), dot = panel(140, 100);
    EXPECT_EQ(Frame_Rgb(*r.shots[1].pixels, face.x, face.y), 0x0000FFu);
    // Pressed: flat button and a red point.
    EXPECT_EQ(button(2)->args[5], 256);
    EXPECT_EQ(Frame_Rgb(*r.shots[2].pixels, dot.x, dot.y), 0xFF0000u);
    EXPECT_EQ(Frame_Rgb(*r.shots[1].pixels, dot.x, dot.y), 0u);
    EXPECT_EQ(button(3)->args[5], 0);
    if (sliderShown) {
        // Slider touched half way down: value 128 (tracker >> 24).
        EXPECT_EQ(slider(3)->args[5], 128);
        EXPECT_EQ(slider(5)->args[5], 128); // kept after the finger is lifted
    } else {
        // The slider was never touched in portrait, so it keeps its starting value.
        EXPECT_EQ(slider(5)->args[5], 0);
    }
    EXPECT_EQ(Frame_Rgb(*r.shots[4].pixels, dot.x, dot.y), 0u);
}

TEST(DemoRun, SliderAndButtonFollowTheTouch) {
    SliderAndButton("9", Landscape);
}

TEST(DemoRun, ScreenRotateTurnsPictureAndTouchToPortrait) {
    SliderAndButton("10", Portrait);
}

TEST(DemoRun, AppendCountsUpUnderTheSavedList) {
    DemoRun r = RunDemo({"11"}, 4);
    ASSERT_TRUE(r.stopped);
    ASSERT_EQ(r.shots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const FrameRecord& log = r.shots[i].log;
        ASSERT_EQ(log.Commands(0xFFFFFF2E).size(), 1u);
        // The last argument is the counter. It starts at 0 and goes up by one each frame, so it
        // equals the shot's index.
        EXPECT_EQ(log.Commands(0xFFFFFF2E)[0]->args,
                  (std::vector<int64_t>{400, 300, 25, 1536, int64_t(i)}));
        EXPECT_EQ(log.Commands(0xFFFFFF13).at(0)->args,
                  (std::vector<int64_t>{400, 200, 60, 0, 4, 8, int64_t(i), 100}));
        EXPECT_EQ(log.Commands(0xFFFFFF12).at(0)->args[5], 65535);
        // The byte 0xFF separates the toggle's two labels. The escape ends at U only because that
        // is no hexadecimal digit; a second label starting with A to F would be swallowed by it.
        EXPECT_EQ(log.Commands(0xFFFFFF12).at(0)->text, "Down\xFFUp");
        const CoLogEntry* append = log.Commands(0xFFFFFF1E).at(0);
        EXPECT_EQ(append->args[0], 1000);
        EXPECT_GT(append->args[1], 40);
    }
    // The appended list brings the gradient and the heading text.
    const Frame& f = *r.shots[3].pixels;
    // The low byte is blue and the bits from 16 up are red. Ranges are used because the gradient
    // gives no round values at these rows.
    EXPECT_GT(Frame_Rgb(f, 150, 1) & 0xFF, 0xF0u); // blue at the top
    EXPECT_LT(Frame_Rgb(f, 150, 1) >> 16, 0x10u);
    EXPECT_GT(Frame_Rgb(f, 150, 238) >> 16, 0x60u); // turning red further down
    EXPECT_EQ(Frame_Rgb(f, 20, 100), 0xC8C8C8u);    // the light-grey frame
}

TEST(DemoRun, SnapshotWaitsForItsHostWithoutDrawing) {
    DemoRun r = RunDemo({"12"}, 1);
    EXPECT_TRUE(r.stopped);
    // The run is stopped from outside with nothing drawn, so here stopped does not mean that the
    // frame limit was reached.
    EXPECT_TRUE(r.shots.empty());
    EXPECT_TRUE(Contains(r.out, "12: APP_SnapShot2PPM\n"));
    EXPECT_FALSE(Contains(r.out, "End of APP"));
}

TEST(DemoRun, BadIndexPrintsTheUsage) {
    const std::string usage =
        "Usage: PanelDemo INDEX\n1 = APP_FlashingDot\n2 = APP_VertexTranslate\n3 = "
        "APP_LineStrip\n4 = APP_Text\n"
        "5 = APP_DigitsFont\n6 = APP_ConvertedBitmap\n7 = APP_InflateImage\n8 = APP_LoadImagePNG\n"
        "9 = APP_SliderandButton\n10 = APP_ScreenRotate\n11 = APP_Append\n12 = APP_SnapShot2PPM\n"
        "13 = APP_MarineReceiver\n14 = APP_Widgets\n";
    DemoRun none = RunDemo({}, 1);
    EXPECT_EQ(none.status, -1);
    EXPECT_EQ(none.out, "Need INDEX, argc = 1\n" + usage);
    // Covers both sides of the range 1 to 14, the value just below the text modes 41 and 42, and a
    // word that is no number, which is reported as index 0.
    struct Case {
        const char* index;
        const char* line;
    } cases[] = {
        {"0", "Index = 0\n"}, {"15", "Index = 15\n"}, {"40", "Index = 40\n"}, {"x", "Index = 0\n"}};
    for (const Case& c : cases) {
        DemoRun r = RunDemo({c.index}, 1);
        EXPECT_EQ(r.status, -2) << c.index;
        EXPECT_EQ(r.out, c.line + usage) << c.index;
        EXPECT_TRUE(r.shots.empty());
    }
}

TEST(DemoRun, BoundedBringUpGivesUpWithStatusOne) {
    ChipOptions chip;
    // With this setting the chip's start never succeeds during the run, so the bring-up has to
    // give up by itself. Without that limit the call would not return status 1.
    chip.regIdDelayReads = -1;
    DemoRun r = RunDemo({"41", "A"}, 1, {}, chip);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.out, "exit on error"));
    EXPECT_TRUE(Contains(r.out, "1:timed out, aborting"));
    EXPECT_FALSE(Contains(r.out, "APP_Text"));
    EXPECT_TRUE(r.shots.empty());
}

} // namespace
