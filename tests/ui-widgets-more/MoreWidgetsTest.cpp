/*
 * Runs widgets in the fixture's tree and compares what they emit with expected display-list words,
 * co-processor commands or screen pixels. Drawing kinds are checked against direct Draw_ calls,
 * formatting and knob-angle functions are called straight from tables, and composites are driven
 * by moving a finger and running a frame so the touch can take effect. Widget properties are
 * callbacks set to lambdas that capture nothing, so the values they read or write have to be
 * static or global. A widget is initialised first, then given its callbacks, added, started where
 * the test needs its touch tag, and only then framed.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CheckOption.h"
#include "ChipFixture.h"
#include "Clock.h"
#include "CoCmd.h"
#include "DialKnob.h"
#include "DlWords.h"
#include "Dot.h"
#include "Draw.h"
#include "FixedLayout.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "Gauge.h"
#include "GpuAlloc.h"
#include "GradientBox.h"
#include "ImageButton.h"
#include "IntDisplay.h"
#include "KindIds.h"
#include "LabelButton.h"
#include "Line.h"
#include "LinearLayout.h"
#include "NumberDisplay.h"
#include "OptionButton.h"
#include "ProgressBar.h"
#include "RaisedBox.h"
#include "RaisedDot.h"
#include "RotatedImage.h"
#include "RoundRect.h"
#include "ScrollBar.h"
#include "ScrollPanel.h"
#include "SunkenBox.h"
#include "SunkenDot.h"

#include "WidgetTestFixture.h"

namespace {

using namespace widgets_test;

// ---- Simple drawing kinds: exactly the primitive of their kind

struct SimpleCase {
    const char* name;
    // Initialises the widget, sets any changed properties and returns its embedded base; adding it
    // to the tree is left to the loop in the test.
    std::function<Widget*()> build; // placed at (10, 20), 60 x 40
    std::function<void()> expected;
};

TEST_F(MoreWidgetsTest, SimpleKindsDrawTheirPrimitiveWithDefaultsAndChangedProperties) {
    static RaisedBox raised;
    static SunkenBox sunken;
    static Line line;
    static RoundRect round;
    static Dot dot;
    static RaisedDot raisedDot;
    static SunkenDot sunkenDot;
    static GradientBox gradient;
    // Functions ending in 16 take sixteenths of a pixel, so x 10 is 160, y 20 is 320, width 60 is
    // 960 and height 40 is 640. A line runs from corner to corner, (10, 20) to (70, 60), and
    // passes eight times its width, that is half the width in sixteenths: 3 gives 24. A corner
    // radius is multiplied by 16: 9 gives 144. Dots sit at the rectangle's centre (40, 40) with
    // half the shorter side, 20, as radius.
    const SimpleCase cases[] = {
        {"RaisedBox", [] { return RaisedBox_Init(&raised), &raised.base; },
         [] { Draw_RaisedPanel(0xFFFAFAFA, 10, 20, 60, 40, 36); }},
        {"RaisedBox changed",
         [] {
             // The same static object served the case before; it can be initialised again here
             // because the loop has already detached it.
             RaisedBox_Init(&raised);
             raised.radius = [](void*) { return 5; };
             raised.colour = [](void*) -> uint32_t { return 0xFF123456; };
             return &raised.base;
         },
         [] { Draw_RaisedPanel(0xFF123456, 10, 20, 60, 40, 5); }},
        {"SunkenBox", [] { return SunkenBox_Init(&sunken), &sunken.base; },
         [] { Draw_SunkenPanel(0xFFFAFAFA, 10, 20, 60, 40, 36); }},
        {"Line", [] { return Line_Init(&line), &line.base; },
         [] { Draw_Line16(160, 320, 70 * 16, 60 * 16, 16 * 8, 0xFFFAFAFA); }},
        {"Line changed",
         [] {
             Line_Init(&line);
             line.lineWidth = [](void*) { return 3; };
             line.colour = [](void*) -> uint32_t { return 0x80FF0000; };
             return &line.base;
         },
         [] { Draw_Line16(160, 320, 70 * 16, 60 * 16, 24, 0x80FF0000); }},
        {"RoundRect", [] { return RoundRect_Init(&round), &round.base; },
         [] { Draw_RoundRect16(160, 320, 960, 640, 64, 0xFFFFFFFF); }},
        {"RoundRect changed",
         [] {
             RoundRect_Init(&round);
             round.radius = [](void*) { return 9; };
             return &round.base;
         },
         [] { Draw_RoundRect16(160, 320, 960, 640, 144, 0xFFFFFFFF); }},
        {"Dot", [] { return Dot_Init(&dot), &dot.base; }, [] { Draw_Dot(0xFFFAFAFA, 40, 40, 20); }},
        {"RaisedDot", [] { return RaisedDot_Init(&raisedDot), &raisedDot.base; },
         [] { Draw_RaisedDot(0xFFFAFAFA, 40, 40, 20); }},
        {"SunkenDot changed",
         [] {
             SunkenDot_Init(&sunkenDot);
             sunkenDot.colour = [](void*) -> uint32_t { return 0xFF00FF00; };
             return &sunkenDot.base;
         },
         [] { Draw_SunkenDot(0xFF00FF00, 40, 40, 20); }},
        {"GradientBox", [] { return GradientBox_Init(&gradient), &gradient.base; },
         [] { Draw_GradientRect16(160, 320, 960, 640, 0xFFFA9943, 0xFF29A123, 78.0f); }},
        {"GradientBox changed",
         [] {
             GradientBox_Init(&gradient);
             // Replaces the second colour passed to the gradient; the first keeps its default,
             // which shows that the two properties are independent.
             gradient.colour1 = [](void*) -> uint32_t { return 0xFF0000FF; };
             gradient.angle = [](void*) { return 180.0f; };
             return &gradient.base;
         },
         [] { Draw_GradientRect16(160, 320, 960, 640, 0xFFFA9943, 0xFF0000FF, 180.0f); }},
    };
    for (const SimpleCase& c : cases) {
        Widget* w = c.build();
        Add(w, 10, 20, 60, 40);
        Clear();
        Frame();
        Words drawn = Sequence();
        // The widget leaves the tree before the reference is recorded, so the second sequence
        // holds only what the direct Draw_ call emits. Since both sides go through the same
        // drawing functions, this test pins down the choice of primitive and its arguments, not
        // how the result looks.
        Widget_Detach(w);
        Clear();
        Dl_Reset();
        c.expected();
        Words reference = Sequence();
        // Two empty sequences would compare equal, so a widget that draws nothing has to be caught
        // separately.
        EXPECT_FALSE(drawn.empty()) << c.name;
        EXPECT_EQ(drawn, reference) << c.name;
    }
}

TEST_F(MoreWidgetsTest, KindsHaveTheirIdsAndDefaultRectangles) {
    RaisedBox a;
    RaisedBox_Init(&a);
    SunkenBox b;
    SunkenBox_Init(&b);
    GradientBox g;
    GradientBox_Init(&g);
    ProgressBar p;
    ProgressBar_Init(&p);
    Gauge gauge;
    Gauge_Init(&gauge);
    Clock clock;
    Clock_Init(&clock);
    ScrollBar sb;
    ScrollBar_Init(&sb);
    IntDisplay id;
    IntDisplay_Init(&id);
    NumberDisplay nd;
    NumberDisplay_Init(&nd);
    OptionButton ob;
    OptionButton_Init(&ob);
    CheckOption co;
    CheckOption_Init(&co);
    LabelButton lb;
    LabelButton_Init(&lb);
    // Nothing is added or framed here, so the table holds just what the Init functions leave
    // behind. The ids are written out as numbers, so a changed id fails here even if the code
    // using it changes along with it. SunkenBox is the one kind in the table whose default
    // position is not (0, 0).
    struct Case {
        Widget* w;
        uint32_t kind;
        int x, y, width, height;
    } cases[] = {
        {&a.base, 0xBA6032A0, 0, 0, 400, 300},     {&b.base, 0xC5CB9B78, 107, 64, 400, 300},
        {&g.base, 0x06216649, 0, 0, 400, 300},     {&p.base, 0xDFA193ED, 0, 0, 180, 24},
        {&gauge.base, 0x9DD844DD, 0, 0, 144, 144}, {&clock.base, 0x60D0E151, 0, 0, 80, 80},
        {&sb.base, 0x092DCDA6, 0, 0, 180, 24},     {&id.base, 0x0560FBA3, 0, 0, 120, 36},
        {&nd.base, 0x3CD3DF9A, 0, 0, 120, 36},     {&ob.base, 0x643679B5, 0, 0, 20, 20},
        {&co.base, 0xB0431942, 0, 0, 20, 20},      {&lb.base, 0x014CC637, 0, 0, 120, 36},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.w->kind, c.kind) << std::hex << c.kind;
        EXPECT_EQ(c.w->localX, c.x) << std::hex << c.kind;
        EXPECT_EQ(c.w->localY, c.y) << std::hex << c.kind;
        EXPECT_EQ(c.w->localWidth, c.width) << std::hex << c.kind;
        EXPECT_EQ(c.w->localHeight, c.height) << std::hex << c.kind;
    }
}

// ---- Co-processor control kinds

TEST_F(MoreWidgetsTest, ProgressBarClampsTheValueToItsRange) {
    // A value is held between 0 and the range: 150 of 100 shows as 100, and -5 as 0. A zero range
    // sends 0 of 0. The command's fields are 16 bits wide, so 70000 of 90000 becomes 65535 of
    // 65535: once both numbers exceed the limit the bar shows full, not in proportion.
    struct Case {
        int value, range;
        int shownValue, shownRange;
    } cases[] = {
        {0, 100, 0, 100},  {37, 100, 37, 100}, {100, 100, 100, 100},         {150, 100, 100, 100},
        {-5, 100, 0, 100}, {7, 0, 0, 0},       {70000, 90000, 65535, 65535},
    };
    static int value, range;
    for (const Case& c : cases) {
        ProgressBar bar;
        ProgressBar_Init(&bar);
        value = c.value;
        range = c.range;
        bar.value = [](void*) { return value; };
        bar.range = [](void*) { return range; };
        Add(&bar.base, 5, 6);
        Clear();
        Frame();
        auto cmd = Commands(CMD_PROGRESS);
        ASSERT_EQ(cmd.size(), 1u);
        // The logged arguments follow the command's own order: x, y, width, height, options,
        // value, range. Index 4, the options, is not checked.
        EXPECT_EQ(cmd[0]->args[0], 5);
        EXPECT_EQ(cmd[0]->args[1], 6);
        EXPECT_EQ(cmd[0]->args[2], 180);
        EXPECT_EQ(cmd[0]->args[3], 24);
        EXPECT_EQ(cmd[0]->args[5], c.shownValue) << c.value << "/" << c.range;
        EXPECT_EQ(cmd[0]->args[6], c.shownRange) << c.value << "/" << c.range;
        // The bar lives for one iteration only, so it must leave the tree before the iteration
        // ends; otherwise the next Frame would reach a destroyed widget.
        Widget_Detach(&bar.base);
    }
}

// A colour set of the test's own, unlike the framework default in every word.
const Theme kPaleTheme = {0xEBEBEB, 0xFFFFFF, 0x000000, 0xFAFAFA, 0x717171, 0x2277C7};

TEST_F(MoreWidgetsTest, ProgressBarColoursComeFromTheTheme) {
    ProgressBar bar;
    ProgressBar_Init(&bar);
    bar.theme = [](void*) { return &kPaleTheme; };
    Add(&bar.base, 0, 0);
    Dl_SetCacheEnabled(false); // every state word, also those the cache would skip
    Frame();
    Words seq = Sequence();
    // The order matters as well as the content: the co-processor draws with the state in force
    // when it meets CMD_PROGRESS, so the background colour for the track and the primary colour
    // for the filled part must both come before it. The size is asserted because the lines below
    // index the sequence.
    ASSERT_EQ(seq.size(), 4u);
    EXPECT_EQ(seq[0], dl::ColorA(255));
    EXPECT_EQ(seq[1], CMD_BGCOLOR);
    EXPECT_EQ(Commands(CMD_BGCOLOR)[0]->args[0], kPaleTheme.raisedFace);
    EXPECT_EQ(seq[2], dl::ColorRgb(kPaleTheme.primary));
    EXPECT_EQ(seq[3], CMD_PROGRESS);
}

TEST_F(MoreWidgetsTest, GaugeStaysSquareAndFillsTheSmallerSide) {
    // The gauge may shrink only a side whose auto-size flag is set, and only down to the other
    // side. At 60 x 100 with just the width flag, the width is already the shorter side, so
    // nothing changes. With no flags, 100 x 60 stays oblong.
    struct Case {
        int width, height;
        uint8_t autoSize;
        int keptWidth, keptHeight;
    } cases[] = {
        {100, 60, kAutoSizeWidth | kAutoSizeHeight, 60, 60},
        {60, 100, kAutoSizeWidth | kAutoSizeHeight, 60, 60},
        {60, 100, kAutoSizeWidth, 60, 100}, // only the width may change here
        {100, 60, 0, 100, 60},
        {80, 80, kAutoSizeWidth | kAutoSizeHeight, 80, 80},
    };
    for (const Case& c : cases) {
        Gauge gauge;
        Gauge_Init(&gauge);
        gauge.autoSize = c.autoSize;
        gauge.value = [](void*) { return 42; };
        Add(&gauge.base, 10, 10, c.width, c.height);
        Frame();
        // Drops the first frame's log, taken before the new size was in place, so that the single
        // CMD_GAUGE expected below belongs to the second frame.
        Clear();
        Frame(); // placed by the next layout pass
        EXPECT_EQ(gauge.base.width, c.keptWidth) << c.width << "x" << c.height;
        EXPECT_EQ(gauge.base.height, c.keptHeight) << c.width << "x" << c.height;
        auto cmd = Commands(CMD_GAUGE);
        ASSERT_EQ(cmd.size(), 1u);
        // Even in a rectangle that stays oblong the dial is round and centred: 100 x 60 at (10,
        // 10) gives centre (60, 40) and radius 30.
        int side = c.keptWidth < c.keptHeight ? c.keptWidth : c.keptHeight;
        EXPECT_EQ(cmd[0]->args[0], 10 + c.keptWidth / 2);
        EXPECT_EQ(cmd[0]->args[1], 10 + c.keptHeight / 2);
        EXPECT_EQ(cmd[0]->args[2], side / 2);
        EXPECT_EQ(cmd[0]->args[4], 4);  // major
        EXPECT_EQ(cmd[0]->args[5], 16); // minor
        EXPECT_EQ(cmd[0]->args[6], 42);
        EXPECT_EQ(cmd[0]->args[7], 100);
        Widget_Detach(&gauge.base);
    }
}

TEST_F(MoreWidgetsTest, ClockAndScrollBarPassTheirProperties) {
    Clock clock;
    Clock_Init(&clock);
    clock.hours = [](void*) { return 10; };
    clock.minutes = [](void*) { return 9; };
    clock.seconds = [](void*) { return 41; };
    Add(&clock.base, 0, 100);
    ScrollBar bar;
    ScrollBar_Init(&bar);
    bar.value = [](void*) { return 30; };
    bar.size = [](void*) { return 500; }; // larger than the range
    Add(&bar.base, 100, 10);
    Widget_Start(&bar.base);
    Frame();
    auto c = Commands(CMD_CLOCK);
    ASSERT_EQ(c.size(), 1u);
    // The 80 x 80 clock at (0, 100) has its centre at (40, 140) and radius 40. The zeros are the
    // options and the milliseconds.
    EXPECT_EQ(Args(c[0], 8), (std::vector<int64_t>{40, 140, 40, 0, 10, 9, 41, 0}));
    EXPECT_EQ(Commands(CMD_BGCOLOR)[0]->args[0], Theme_Current()->raisedFace);
    auto s = Commands(CMD_SCROLLBAR);
    ASSERT_EQ(s.size(), 1u);
    // The size of 500 is cut to the range, 100, while the value 30 goes through unchanged even
    // though a bar that long leaves it no room to move.
    EXPECT_EQ(Args(s[0], 8), (std::vector<int64_t>{100, 10, 180, 24, 0, 30, 100, 100}));
    Words sent = DlSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::Tag(bar.touch.tagIndex)), sent.end());
    // Zero means that no tag is held: the started bar has one, which also shows up in the display
    // list, and Widget_End gives it back.
    EXPECT_NE(bar.touch.tagIndex, 0);
    Widget_End(&bar.base);
    EXPECT_EQ(bar.touch.tagIndex, 0);
}

TEST_F(MoreWidgetsTest, IntDisplayFormats) {
    // In hexadecimal, digits is a minimum that pads with zeros after the 0x: 255 with 4 gives
    // 0x00FF. It is capped at eight, as the 40 shows, and a negative number appears as its 32-bit
    // two's complement.
    struct Case {
        int32_t value;
        bool hex;
        int digits;
        const char* text;
    } cases[] = {
        {0, false, 0, "0"},          {-1234, false, 5, "-1234"}, // digits only shape hexadecimal
        {255, true, 0, "0xFF"},      {255, true, 4, "0x00FF"},
        {-1, true, 0, "0xFFFFFFFF"}, {0x1A2B, true, 40, "0x00001A2B"},
    };
    for (const Case& c : cases) {
        char out[24];
        IntDisplay_Format(out, sizeof out, c.value, c.hex, c.digits);
        EXPECT_STREQ(out, c.text) << c.value << " " << c.hex << " " << c.digits;
    }
}

TEST_F(MoreWidgetsTest, NumberDisplayFormats) {
    // Without zero padding a positive number keeps a blank where the sign would go, even at width
    // 0: 3.14159 gives " 3.14". Zero padding drops that blank and puts the zeros after a minus.
    // Oversized requests are capped: width 99 comes out as 24 characters and precision 20 as nine
    // decimals, which fits the 32-byte buffer.
    struct Case {
        double value;
        int width, precision;
        bool zeroPad;
        const char* text;
    } cases[] = {
        {3.14159, 0, 2, false, " 3.14"}, {3.14159, 8, 3, false, "   3.142"},
        {-2.5, 7, 1, true, "-0002.5"},   {2.5, 7, 1, true, "00002.5"},
        {12.0, 0, 0, true, "12"},        {1.0, 99, 20, true, "00000000000001.000000000"},
    };
    for (const Case& c : cases) {
        char out[32];
        NumberDisplay_Format(out, sizeof out, c.value, c.width, c.precision, c.zeroPad);
        EXPECT_STREQ(out, c.text) << c.value << " " << c.width << "." << c.precision;
    }
}

TEST_F(MoreWidgetsTest, NumberKindsWriteTheirTextRightAligned) {
    IntDisplay id;
    IntDisplay_Init(&id);
    id.value = [](void*) -> int32_t { return 48879; };
    id.hexadecimal = [](void*) { return 1; };
    Add(&id.base, 10, 10);
    NumberDisplay nd;
    NumberDisplay_Init(&nd);
    nd.value = [](void*) { return -7.25; };
    nd.font = [](void*) { return 30; };
    Add(&nd.base, 10, 60, 100, 40);
    Frame();
    auto t = Commands(CMD_TEXT);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "0xBEEF");
    // Text is anchored at the right edge and the vertical middle. The default 120 x 36 at (10, 10)
    // gives 10 + 120 = 130 and 10 + 18 = 28; the 100 x 40 display at (10, 60) gives 110 and 80.
    EXPECT_EQ(Args(t[0], 4),
              (std::vector<int64_t>{130, 28, Font_BindHandle(27), OPT_RIGHTX | OPT_CENTERY}));
    EXPECT_EQ(t[1]->text, "-7.25");
    EXPECT_EQ(Args(t[1], 4),
              (std::vector<int64_t>{110, 80, Font_BindHandle(30), OPT_RIGHTX | OPT_CENTERY}));
}

TEST_F(MoreWidgetsTest, CaptionedKindsShowTheirDefaultCaptionUnderTheirTag) {
    OptionButton ob;
    OptionButton_Init(&ob);
    CheckOption co;
    CheckOption_Init(&co);
    LabelButton lb;
    LabelButton_Init(&lb);
    // The option kinds start their caption 6 pixels to the right of the 20-pixel box, outside the
    // widget's own rectangle, whereas the label button centres its caption within its 120 x 36.
    struct Case {
        Widget* w;
        TouchTag* tag;
        const char* caption;
        int x, y;
        uint16_t options;
    } cases[] = {
        {&ob.base, &ob.touch, "Option", 10 + 20 + 6, 10 + 10, OPT_CENTERY},
        {&co.base, &co.touch, "Option", 10 + 20 + 6, 10 + 10, OPT_CENTERY},
        {&lb.base, &lb.touch, "Label Button", 10 + 60, 10 + 18, OPT_CENTERX | OPT_CENTERY},
    };
    for (const Case& c : cases) {
        Add(c.w, 10, 10);
        Widget_Start(c.w);
        Clear();
        Frame();
        auto t = Commands(CMD_TEXT);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0]->text, c.caption);
        EXPECT_EQ(Args(t[0], 4), (std::vector<int64_t>{c.x, c.y, Font_BindHandle(27), c.options}))
            << c.caption;
        Words sent = DlSent();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(c.tag->tagIndex, 0);
        EXPECT_NE(std::find(sent.begin(), sent.end(), dl::Tag(c.tag->tagIndex)), sent.end());
        // The list must end with the chip's default tag, 255, or whatever is drawn next would
        // report touches as this widget's.
        EXPECT_EQ(sent.back(), dl::Tag(255));
        Widget_End(c.w);
        Widget_Detach(c.w);
    }
}

std::vector<std::string> g_events;

// The label button covers x 20 to 139 and y 20 to 55, so (22, 53) lies just inside its lower left
// corner. The check option reports its tap although its selected property already returns 1; the
// handler is told of the tap and the state stays with the caller.
TEST_F(MoreWidgetsTest, OptionAndLabelButtonsReportATapOnTheirWholeRectangle) {
    LabelButton lb;
    LabelButton_Init(&lb);
    lb.onTap = [](void*) { g_events.push_back("label"); };
    Add(&lb.base, 20, 20);
    CheckOption co;
    CheckOption_Init(&co);
    co.onTap = [](void*) { g_events.push_back("check"); };
    co.selected = [](void*) { return 1; };
    Add(&co.base, 20, 100);
    Widget_Start(&lb.base);
    Widget_Start(&co.base);
    g_events.clear();
    ShownFrame();
    // A corner of the label button, far from its glyphs, and the check box.
    for (auto p : {std::pair<int, int>{22, 53}, std::pair<int, int>{30, 110}}) {
        Finger(p.first, p.second);
        ShownFrame();
        Finger(-1, -1);
        ShownFrame();
    }
    Finger(200, 200); // background: nothing
    ShownFrame();
    Finger(-1, -1);
    ShownFrame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"label", "check"}));
}

// ---- Knob angle

TEST_F(MoreWidgetsTest, KnobAngleFromTheTracker) {
    // The tracker word holds the angle in its upper 16 bits and the tag in the lower 16. Angles
    // are in 1/1024 degree, so each of the 4096 steps in the top 12 bits is worth 90 units. For
    // 0xFFF00001 that is 4095 * 90 = 368550, plus the quarter turn of 92160, less a full turn of
    // 368640, leaving 92070, or about 89.9 degrees.
    struct Case {
        uint32_t tracker;
        int32_t angle;
    } cases[] = {
        {0x00000001, 90 * 1024},  // the chip's zero is a quarter turn on
        {0x40000001, 180 * 1024}, // a quarter of the track
        {0xC0000001, 0},          // three quarters come round to zero
        {0xFFF00001, 368550 + 92160 - 368640},
        {0x000FFFFF, 90 * 1024}, // only the 12 high bits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialKnob_TrackerAngle(c.tracker), c.angle) << std::hex << c.tracker;
}

TEST_F(MoreWidgetsTest, KnobFollowsTheShorterWayRound) {
    constexpr int32_t D = 1024;
    // The raw angle covers a single turn, while the followed angle runs on without limit. The
    // difference is folded to the shorter way round: from 350 to 10 is -340, which becomes +20 and
    // gives 370. From 370, a raw 20 is 10 degrees ahead, hence 380.
    struct Case {
        int32_t previous, raw, next;
    } cases[] = {
        {10 * D, 20 * D, 20 * D},    {20 * D, 10 * D, 10 * D},
        {350 * D, 10 * D, 370 * D},  // past the top: on into the next turn
        {10 * D, 350 * D, -10 * D},  // back below zero
        {370 * D, 20 * D, 380 * D},  // already in the second turn
        {-10 * D, 340 * D, -20 * D}, // below zero, turning further back
        {0, 180 * D, 180 * D},       // exactly half a turn is not folded
        {0, 181 * D, -179 * D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialKnob_Follow(c.previous, c.raw), c.next) << c.previous / D << " " << c.raw / D;
}

// ---- Composites, driven through the chip's touch

TEST_F(MoreWidgetsTest, DialKnobTurnsWithTheFingerAcrossTheTop) {
    static int turns;
    turns = 0;
    DialKnob knob;
    DialKnob_Init(&knob);
    knob.onTurn = [](void*) { ++turns; };
    Add(&knob.base, 100, 60, 80, 80); // centre (140, 100)
    Widget_Start(&knob.base);
    ShownFrame();
    auto track = Shown(CMD_TRACK);
    ASSERT_EQ(track.size(), 1u);
    // A tracked area of 1 x 1 asks the chip for a rotary tracker around that point instead of a
    // linear one.
    EXPECT_EQ(Args(track[0], 5), (std::vector<int64_t>{140, 100, 1, 1, knob.touch.tagIndex}));
    // Clockwise round the centre from the right, on past a whole turn.
    struct Step {
        int x, y;
        double degrees;
    } steps[] = {{170, 100, 0},  {140, 130, 90},  {110, 100, 180},
                 {140, 70, 270}, {170, 100, 360}, {140, 130, 450}};
    Finger(steps[0].x, steps[0].y);
    for (const Step& s : steps) {
        Finger(s.x, s.y);
        ShownFrame();
        EXPECT_NEAR(knob.angle / 1024.0, s.degrees, 1.0) << s.x << "," << s.y;
    }
    // Six positions make five changes of angle. Whether taking hold also reports is left open, so
    // this is a lower bound.
    EXPECT_GE(turns, 5);
    Finger(-1, -1);
    ShownFrame();
    Finger(10, 10); // elsewhere: the knob keeps its angle
    ShownFrame();
    EXPECT_NEAR(knob.angle / 1024.0, 450, 1.0);
    Widget_End(&knob.base);
}

TEST_F(MoreWidgetsTest, ScrollPanelScrollsItsContentByDragAndShowsItInItsBars) {
    ScrollPanel panel;
    ScrollPanel_Init(&panel);
    Add(&panel.base, 20, 20, 210, 110); // view 200 x 100
    RaisedBox content;
    RaisedBox_Init(&content); // 400 x 300: 200 and 200 to scroll
    // The content is attached directly and not through Add, so the test sets its active flag
    // itself.
    content.base.flags |= kWidgetActive;
    Widget_AttachFirst(&content.base, &panel.base);
    EXPECT_EQ(content.base.parent, &panel.view.base) << "children go into the scroll layout";
    Widget_Start(&panel.base);
    ShownFrame();
    ShownFrame();
    EXPECT_EQ(content.base.x, 20);
    EXPECT_EQ(content.base.y, 20);
    auto bars = Shown(CMD_SCROLLBAR);
    ASSERT_EQ(bars.size(), 2u);
    // Vertical bar right of the view, horizontal under it: at the start.
    EXPECT_EQ(Args(bars[0], 8), (std::vector<int64_t>{220, 20, 10, 100, 0, 0, 100, 300}));
    // After the rectangle and options come the scroll position, the visible length and the content
    // length: 200 of 400 across, and 100 of 300 down for the other bar.
    EXPECT_EQ(Args(bars[1], 8), (std::vector<int64_t>{20, 120, 200, 10, 0, 0, 200, 400}));

    // Drag up and left by 60 and 40 pixels, step by step.
    for (int i = 0; i <= 10; ++i) {
        Finger(150 - 4 * i, 100 - 6 * i);
        ShownFrame();
    }
    // Scroll offsets grow as the finger moves left and up, and the content's position is the
    // view's origin minus the offset. The finger went from (150, 100) to (110, 40), so x becomes
    // 20 - 40 and y 20 - 60.
    EXPECT_EQ(panel.view.scrollX, 40);
    EXPECT_EQ(panel.view.scrollY, 60);
    EXPECT_EQ(content.base.x, 20 - 40);
    EXPECT_EQ(content.base.y, 20 - 60);
    bars = Shown(CMD_SCROLLBAR);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->args[5], 60);
    EXPECT_EQ(bars[1]->args[5], 40);

    // Let go: it coasts on in the same direction and stops inside the range.
    Finger(-1, -1);
    for (int i = 0; i < 80; ++i)
        ShownFrame();
    EXPECT_GT(panel.view.scrollY, 60);
    // The furthest offset is content less view: 300 - 100 down and 400 - 200 across, 200 both
    // ways. Only the vertical offset is required to have moved on after release; the slower
    // horizontal one may have stayed at 40.
    EXPECT_LE(panel.view.scrollY, 200);
    EXPECT_GE(panel.view.scrollX, 40);
    EXPECT_LE(panel.view.scrollX, 200);
    int16_t settled = panel.view.scrollY;
    ShownFrame();
    // One more frame without a change shows that the coasting had really ended.
    EXPECT_EQ(panel.view.scrollY, settled);

    // Content drawn clipped to the view.
    Words sent = ShownDl();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::ScissorSize(200, 100)), sent.end());
    Widget_SetActive(&root.base, false);
    Widget_Detach(&panel.base);
    Widget_End(&panel.base);
    EXPECT_EQ(panel.view.base.parent, nullptr);
    EXPECT_EQ(Widget_PendingFreeCount(), 0);
}

TEST_F(PictureTest, RotatedImageTurnsAroundItsCentre) {
    static int32_t angle;
    RotatedImage image;
    RotatedImage_Init(&image);
    image.bitmap = [](void*) { return BitmapCell{&info, 0}; };
    image.angle = [](void*) { return angle; };
    Add(&image.base, 100, 70, 100, 100); // centre (150, 120)
    // The chip counts a full turn as 65536, so 90 degrees is 16384, and -90 wraps round to three
    // quarters, 49152. The sample points lie 10 pixels from the centre (150, 120), one in each
    // half: a quarter turn clockwise takes the red left half to the top.
    struct Case {
        int32_t angle;
        int64_t rotate;
        // Where each half lands after turning clockwise.
        int redX, redY, blueX, blueY;
    } cases[] = {
        {0, 0, 140, 120, 160, 120},
        {90, 16384, 150, 110, 150, 130},
        {180, 32768, 160, 120, 140, 120},
        {-90, 49152, 150, 130, 150, 110},
    };
    for (const Case& c : cases) {
        angle = c.angle;
        ShownFrame();
        auto r = Shown(CMD_ROTATE);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->args[0], c.rotate) << c.angle;
        EXPECT_TRUE(Reddish(Pixel(c.redX, c.redY)))
            << c.angle << std::hex << " " << Pixel(c.redX, c.redY);
        EXPECT_TRUE(Bluish(Pixel(c.blueX, c.blueY)))
            << c.angle << std::hex << " " << Pixel(c.blueX, c.blueY);
        Clear();
    }
}

TEST_F(PictureTest, ImageButtonSinksUnderTheFingerAndReportsATap) {
    static int taps;
    taps = 0;
    ImageButton button;
    ImageButton_Init(&button);
    button.image.bitmap = [](void*) { return BitmapCell{&info, 0}; };
    button.onTap = [](void*) { ++taps; };
    // The 40 x 20 picture is centred in the 64 x 64 face, 12 pixels in and 22 down, so its last
    // column is 62 + 39 = 101. Once pressed it moves by one both ways, and (102, 73), outside it
    // before, turns blue.
    Add(&button.base, 50, 50); // 64 x 64: picture at (62, 72)
    Widget_Start(&button.base);
    ShownFrame();
    ShownFrame();
    EXPECT_TRUE(Reddish(Pixel(62, 72)));
    EXPECT_TRUE(Bluish(Pixel(101, 72)));
    EXPECT_FALSE(Bluish(Pixel(102, 72))) << "picture ends at its width";
    Finger(52, 52); // the face's corner, outside the picture
    ShownFrame();
    ShownFrame();
    EXPECT_TRUE(Bluish(Pixel(102, 73))) << "pressed: picture moved one pixel";
    // The tap counts on release, not on the press.
    EXPECT_EQ(taps, 0);
    Finger(-1, -1);
    ShownFrame();
    EXPECT_EQ(taps, 1);
    Finger(52, 52); // press, slide off, release: no tap
    ShownFrame();
    Finger(10, 10);
    ShownFrame();
    Finger(-1, -1);
    ShownFrame();
    EXPECT_EQ(taps, 1);
    Widget_SetActive(&root.base, false);
    Widget_Detach(&button.base);
    Widget_End(&button.base);
    // The image is a member of the button, so ending the button must also unhook it from the tree.
    EXPECT_EQ(button.image.base.parent, nullptr);
}

} // namespace
