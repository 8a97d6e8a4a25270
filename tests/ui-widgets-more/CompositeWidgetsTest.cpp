// The composite kinds driven as a user would: a finger on the chip model's
// touch screen, then the scroll positions, values and what reached the chip.
#include <cmath>
#include <string>
#include <vector>

#include "DialSet.h"
#include "KindIds.h"
#include "RaisedBox.h"
#include "RingGauge.h"
#include "ScrollList.h"
#include "ScrollView.h"
#include "WidgetTestFixture.h"
#include "ZoomImage.h"

namespace {

using namespace widgets_test;

const Theme& kTheme = Theme_Default;

bool Near(uint32_t rgb, uint32_t want) {
    for (int shift = 0; shift < 24; shift += 8) {
        int a = (rgb >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (a - b > 24 || b - a > 24) return false;
    }
    return true;
}

TEST_F(MoreWidgetsTest, CompositeKindsHaveTheirIdsAndDefaultSizes) {
    static ScrollView view;
    static ScrollList list;
    static ZoomImage zoom;
    static RingGauge gauge;
    static DialSet dials;
    ScrollView_Init(&view);
    ScrollList_Init(&list);
    ZoomImage_Init(&zoom);
    RingGauge_Init(&gauge);
    DialSet_Init(&dials);
    struct Case {
        Widget* w;
        uint32_t kind;
        int width, height;
    } cases[] = {
        {&view.base, 0x5CBAD9CD, 200, 150},
        {&list.base, 0xD4E4807C, 200, 150},
        {&zoom.base, 0x759289FF, 200, 150},
        {&gauge.base, 0x2E6EB73C, 120, 120},
        {&gauge.fill.base, 0xCDF686F1, 100, 100},
        {&dials.base, 0xD98AD4AF, 300, 120},
        {&dials.dials[0].knob.base, 0x9C3BC216, 80, 80},
        {&dials.dials[0].face.base, 0x45B488AB, 96, 116},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.w->kind, c.kind) << std::hex << c.kind;
        EXPECT_EQ(c.w->localWidth, c.width) << std::hex << c.kind;
        EXPECT_EQ(c.w->localHeight, c.height) << std::hex << c.kind;
    }
}

// ---- ScrollView

TEST_F(MoreWidgetsTest, ScrollViewStacksItsChildrenAndScrollsThemUpAndDownOnly) {
    ScrollView view;
    ScrollView_Init(&view);
    Add(&view.base, 20, 20, 200, 140); // panel inside the frame: (23, 23) 194 x 134
    RaisedBox boxes[5];
    for (RaisedBox& b : boxes) { // in the framework's attachment order
        RaisedBox_Init(&b);
        b.base.flags |= kWidgetActive;
        b.base.localHeight = 40;
        Widget_AttachFirst(&b.base, &view.base);
    }
    EXPECT_EQ(boxes[0].base.parent, &view.column.base) << "children go into the column";
    Widget_Start(&view.base);
    for (int i = 0; i < 3; ++i)
        ShownFrame();
    // Viewport 184 x 124; column margin 4, spacing 4: rows 44 apart, 224 high.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i].base.x, 27) << i;
        EXPECT_EQ(boxes[i].base.width, 176) << i;
        EXPECT_EQ(boxes[i].base.y, 27 + 44 * i) << i;
        EXPECT_EQ(boxes[i].base.height, 40) << i;
    }
    EXPECT_EQ(view.column.base.height, 224);
    auto bars = Shown(CMD_SCROLLBAR);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(Args(bars[0], 8), (std::vector<int64_t>{207, 23, 10, 124, 0, 0, 124, 224}));

    // A diagonal drag: the column follows the finger up, never sideways.
    for (int i = 0; i <= 10; ++i) {
        Finger(150 - 5 * i, 140 - 7 * i);
        ShownFrame();
    }
    EXPECT_EQ(view.panel.view.scrollY, 70);
    EXPECT_EQ(view.panel.view.scrollX, 0);
    EXPECT_EQ(boxes[0].base.y, 27 - 70);
    EXPECT_EQ(boxes[4].base.y, 27 + 176 - 70);
    EXPECT_EQ(boxes[0].base.x, 27);
    bars = Shown(CMD_SCROLLBAR);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->args[5], 70);

    // Dragged on past the end: it stops with the last child at the bottom.
    for (int i = 1; i <= 10; ++i) {
        Finger(100, 70 - 10 * i);
        ShownFrame();
    }
    EXPECT_EQ(view.panel.view.scrollY, 100);
    EXPECT_EQ(boxes[4].base.y + 40 + 4, 23 + 124);
    Finger(-1, -1);
    for (int i = 0; i < 40; ++i)
        ShownFrame();
    EXPECT_EQ(view.panel.view.scrollY, 100);

    Widget_SetActive(&root.base, false);
    Widget_Detach(&view.base);
    Widget_End(&view.base);
    EXPECT_EQ(view.panel.base.parent, nullptr);
    EXPECT_EQ(view.column.base.parent, nullptr);
}

// ---- ScrollList

struct ListOwner {
    int32_t count = 40;
    std::vector<int32_t> selections;
    char text[16];
};

class ScrollListTest : public MoreWidgetsTest {
  protected:
    void SetUp() override {
        MoreWidgetsTest::SetUp();
        ScrollList_Init(&list);
        list.base.owner = &owner;
        list.count = [](void* o) { return static_cast<ListOwner*>(o)->count; };
        list.text = [](void* o, int32_t row) -> const char* {
            char* t = static_cast<ListOwner*>(o)->text;
            std::snprintf(t, 16, "Beacon %02d", static_cast<int>(row));
            return t;
        };
        list.onSelect = [](void* o, int32_t row) {
            static_cast<ListOwner*>(o)->selections.push_back(row);
        };
        Add(&list.base, 10, 10, 210, 150); // rows 30 high: five in sight
        Widget_Start(&list.base);
        ShownFrame();
    }
    void TearDown() override {
        Widget_SetActive(&root.base, false);
        Widget_Detach(&list.base);
        Widget_End(&list.base);
        MoreWidgetsTest::TearDown();
    }
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> out;
        for (const CoLogEntry* e : Shown(CMD_TEXT))
            out.push_back(e->text);
        return out;
    }
    void Tap(int x, int y) {
        Finger(x, y);
        ShownFrame();
        Finger(-1, -1);
        ShownFrame();
    }
    ListOwner owner;
    ScrollList list;
};

TEST_F(ScrollListTest, DrawsOnlyTheRowsInSightAndScrollsByDrag) {
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Beacon 00", "Beacon 01", "Beacon 02",
                                                      "Beacon 03", "Beacon 04"}));
    auto bar = Shown(CMD_SCROLLBAR);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(Args(bar[0], 8), (std::vector<int64_t>{210, 10, 10, 150, 0, 0, 150, 1200}));

    for (int i = 0; i <= 19; ++i) { // up by 95 pixels
        Finger(100, 140 - 5 * i);
        ShownFrame();
    }
    EXPECT_EQ(list.scrollY, 95);
    // Row 3 is cut by the top edge, row 8 by the bottom one.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Beacon 03", "Beacon 04", "Beacon 05",
                                                      "Beacon 06", "Beacon 07", "Beacon 08"}));
    auto texts = Shown(CMD_TEXT);
    EXPECT_EQ(texts[0]->args[1], 10 + 3 * 30 - 95 + 15) << "text centred in its row";
    EXPECT_EQ(Shown(CMD_SCROLLBAR)[0]->args[5], 95);
    EXPECT_TRUE(owner.selections.empty()) << "a drag selects nothing";

    // Let go while moving: it coasts on and stops inside the list.
    Finger(-1, -1);
    for (int i = 0; i < 80; ++i)
        ShownFrame();
    EXPECT_GT(list.scrollY, 95);
    EXPECT_LE(list.scrollY, 1050);
    EXPECT_TRUE(owner.selections.empty());

    // A shorter list pulls the view back into range.
    owner.count = 3;
    ShownFrame();
    ShownFrame();
    EXPECT_EQ(list.scrollY, 0);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Beacon 00", "Beacon 01", "Beacon 02"}));
}

TEST_F(ScrollListTest, ATapSelectsTheRowUnderTheFingerAndHighlightsIt) {
    for (int i = 0; i <= 12; ++i) { // scroll by 60: row 2 at the top
        Finger(100, 130 - 5 * i);
        ShownFrame();
    }
    Finger(-1, -1);
    for (int i = 0; i < 40; ++i)
        ShownFrame();
    int32_t scrolled = list.scrollY;
    ASSERT_GE(scrolled, 60);
    struct Case {
        int y;
        int32_t row; // -1: nothing selected by this tap
    } cases[] = {
        {10 + 5, scrolled / 30},
        {10 + 100, (100 + scrolled) / 30},
        {10 + 149, (149 + scrolled) / 30},
    };
    for (const Case& c : cases) {
        owner.selections.clear();
        Tap(150, c.y);
        EXPECT_EQ(owner.selections, std::vector<int32_t>{c.row}) << c.y;
        EXPECT_EQ(list.selected, c.row);
        ShownFrame();
        // The row's face in the primary colour, away from its text.
        int top = 10 + c.row * 30 - list.scrollY;
        int middle = top + 15;
        if (middle > 10 && middle < 160) {
            EXPECT_TRUE(Near(Pixel(190, middle), kTheme.primary))
                << c.y << std::hex << " " << Pixel(190, middle);
        }
        int other = middle + 30 < 155 ? middle + 30 : middle - 30;
        EXPECT_FALSE(Near(Pixel(190, other), kTheme.primary)) << c.y;
    }
    // Off the end of a short list and on the bar: nothing.
    owner.count = 2;
    ShownFrame();
    owner.selections.clear();
    Tap(150, 140);
    Tap(214, 40);
    EXPECT_TRUE(owner.selections.empty());
}

// ---- ZoomImage

class ZoomImageTest : public PictureTest {
  protected:
    void SetUp() override {
        PictureTest::SetUp();
        ZoomImage_Init(&zoom);
        zoom.picture.bitmap = [](void*) { return BitmapCell{&info, 0}; };
        zoom.onZoom = [](void*) { ++zooms; };
        zooms = 0;
        // View (20, 20) 100 x 100; the 40 x 20 picture fits as 100 x 50.
        Add(&zoom.base, 20, 20, 100 + kZoomImageSlider, 100);
        Widget_Start(&zoom.base);
        ShownFrame();
        ShownFrame();
    }
    void TearDown() override {
        Widget_SetActive(&root.base, false);
        Widget_Detach(&zoom.base);
        Widget_End(&zoom.base);
        PictureTest::TearDown();
    }
    // Red left of x, blue from x on, along the row through the view's middle.
    void ExpectEdgeAt(int x) {
        // The chip's 8.8 bitmap transform puts a zoomed edge a few pixels off.
        EXPECT_TRUE(Reddish(Pixel(x - 6, 70))) << x << std::hex << " " << Pixel(x - 6, 70);
        EXPECT_TRUE(Bluish(Pixel(x + 5, 70))) << x << std::hex << " " << Pixel(x + 5, 70);
    }
    static int zooms;
    ZoomImage zoom;
};
int ZoomImageTest::zooms;

TEST_F(ZoomImageTest, TheSliderZoomsAboutTheMiddleAndADragPans) {
    EXPECT_EQ(zoom.picture.base.width, 100);
    EXPECT_EQ(zoom.picture.base.height, 50);
    ExpectEdgeAt(70);
    EXPECT_FALSE(Reddish(Pixel(40, 30))) << "above the fitted picture";
    int sliderX = 20 + 100 + kZoomImageSlider / 2;

    // Slide from the bottom of the strip to the top: four times as large.
    for (int y = 120; y >= 20; y -= 20) {
        Finger(sliderX, y);
        ShownFrame();
    }
    Finger(-1, -1);
    ShownFrame();
    EXPECT_EQ(zoom.zoom, 400);
    EXPECT_GT(zooms, 0);
    EXPECT_EQ(zoom.picture.base.width, 400);
    EXPECT_EQ(zoom.picture.base.height, 200);
    ExpectEdgeAt(70);
    EXPECT_TRUE(Reddish(Pixel(40, 30))) << "the picture now fills the view";
    auto slider = Shown(CMD_SLIDER);
    ASSERT_EQ(slider.size(), 1u);
    EXPECT_EQ(slider[0]->args[5], 0) << "knob at the top";
    EXPECT_EQ(slider[0]->args[6], 300);

    // Drag the picture 40 pixels to the left: the edge follows the finger.
    for (int i = 0; i <= 8; ++i) {
        Finger(90 - 5 * i, 60);
        ShownFrame();
    }
    EXPECT_EQ(zoom.view.scrollX, 40);
    EXPECT_EQ(zoom.view.scrollY, 0);
    ExpectEdgeAt(30);
    Finger(-1, -1);
    ShownFrame();

    // Half the zoom: the point in the middle stays, so the edge comes
    // half-way back towards it.
    int16_t before = zoom.view.scrollX;
    ZoomImage_SetZoom(&zoom, 200);
    ShownFrame();
    ShownFrame();
    EXPECT_EQ(zoom.view.scrollX, before / 2);
    ExpectEdgeAt(70 - before / 2);

    // Past the bottom of the strip: back to fitted, nothing left to pan.
    Finger(sliderX, 119);
    ShownFrame();
    Finger(-1, -1);
    ShownFrame();
    ShownFrame();
    EXPECT_EQ(zoom.zoom, 100);
    EXPECT_EQ(zoom.view.scrollX, 0);
    ExpectEdgeAt(70);
    for (int i = 0; i <= 8; ++i) {
        Finger(90 - 5 * i, 60);
        ShownFrame();
    }
    Finger(-1, -1);
    ShownFrame();
    EXPECT_EQ(zoom.view.scrollX, 0);
    ExpectEdgeAt(70);
}

TEST_F(MoreWidgetsTest, ZoomImageWithoutAPictureHasNothingToPan) {
    ZoomImage zoom;
    ZoomImage_Init(&zoom);
    Add(&zoom.base, 20, 20, 60 + kZoomImageSlider, 60); // smaller than a bare Image
    Widget_Start(&zoom.base);
    ZoomImage_SetZoom(&zoom, 400);
    ShownFrame();
    for (int i = 0; i <= 8; ++i) {
        Finger(75 - 5 * i, 75 - 5 * i);
        ShownFrame();
    }
    EXPECT_EQ(zoom.picture.base.width, 0);
    EXPECT_EQ(zoom.view.scrollX, 0);
    EXPECT_EQ(zoom.view.scrollY, 0);
    EXPECT_TRUE(Shown(CMD_SCALE).empty()) << "no picture drawn";
    EXPECT_EQ(Shown(CMD_SLIDER).size(), 1u);
    Finger(-1, -1);
    ShownFrame();
    Widget_SetActive(&root.base, false);
    Widget_Detach(&zoom.base);
    Widget_End(&zoom.base);
}

// ---- RingGauge

TEST_F(MoreWidgetsTest, RingGaugeCoversItsValueOfTheTurnFromTheTop) {
    static int32_t value, range;
    RingGauge gauge;
    RingGauge_Init(&gauge);
    gauge.value = [](void*) { return value; };
    gauge.range = [](void*) { return range; };
    Add(&gauge.base, 100, 60, 120, 120); // centre (160, 120); ring radius 54, 12 thick
    // Points on the ring an eighth of a turn either side of each quarter:
    // clockwise from the top at 45, 135, 225 and 315 degrees.
    const double around[4] = {45, 135, 225, 315};
    struct Case {
        int32_t value, range;
        const char* figures;
        int filled; // how many of the four points the arc covers
    } cases[] = {
        {0, 100, "0", 0},     {25, 100, "25", 1}, {60, 100, "60", 2}, {80, 100, "80", 3},
        {150, 100, "150", 4}, {-5, 100, "-5", 0}, {50, 0, "50", 0},   {1, 2, "1", 2},
    };
    for (const Case& c : cases) {
        value = c.value;
        range = c.range;
        ShownFrame();
        auto text = Shown(CMD_TEXT);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0]->text, c.figures);
        EXPECT_EQ(Args(text[0], 2), (std::vector<int64_t>{160, 120}));
        int filled = 0;
        for (double deg : around) {
            double a = (deg - 90) * M_PI / 180;
            int x = static_cast<int>(std::lround(160 + 54 * std::cos(a)));
            int y = static_cast<int>(std::lround(120 + 54 * std::sin(a)));
            uint32_t rgb = Pixel(x, y);
            if (Near(rgb, kTheme.primary)) {
                ++filled;
            } else {
                EXPECT_TRUE(Near(rgb, kTheme.secondary))
                    << c.value << " at " << deg << std::hex << " " << rgb;
            }
        }
        EXPECT_EQ(filled, c.filled) << c.value << "/" << c.range;
        EXPECT_EQ(Pixel(160, 120 - 54 + 20), Pixel(5, 5)) << "inside the ring: background";
        Clear();
    }
}

// ---- DialSet

struct DialOwner {
    std::vector<std::pair<int, int32_t>> changes;
};

TEST_F(MoreWidgetsTest, DialSetStepsTheTurnedDialAndHoldsItAtItsStops) {
    DialOwner owner;
    DialSet set;
    DialSet_Init(&set);
    set.base.owner = &owner;
    set.onChange = [](void* o, int dial, int32_t v) {
        static_cast<DialOwner*>(o)->changes.emplace_back(dial, v);
    };
    Add(&set.base, 10, 60, 300, 120);
    Widget_Start(&set.base);
    ShownFrame();
    ShownFrame();
    auto tracks = Shown(CMD_TRACK);
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_LT(tracks[0]->args[0], tracks[1]->args[0]) << "dial 0 on the left";
    EXPECT_LT(tracks[1]->args[0], tracks[2]->args[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tracks[i]->args[4], set.dials[i].knob.touch.tagIndex);
        EXPECT_NE(tracks[i]->args[4], 0);
    }
    auto figures = Shown(CMD_NUMBER);
    ASSERT_EQ(figures.size(), 3u);

    // Turn the middle dial with the finger, an eighth of a turn a frame,
    // from the top clockwise: 12 steps to the turn, 0 to 11.
    int cx = static_cast<int>(tracks[1]->args[0]), cy = static_cast<int>(tracks[1]->args[1]);
    auto at = [&](double degreesFromTop) {
        double a = (degreesFromTop - 90) * M_PI / 180;
        Finger(static_cast<int>(std::lround(cx + 30 * std::cos(a))),
               static_cast<int>(std::lround(cy + 30 * std::sin(a))));
        ShownFrame();
    };
    struct Step {
        double degrees;
        int32_t value;
    } steps[] = {
        {0, 0},    {45, 2},   {90, 3},   {135, 5},  {180, 6},
        {225, 8},  {270, 9},  {315, 11}, {360, 11}, // the stop: 12 would be past it
        {405, 11}, {450, 11}, {495, 11},            // on past the stop: held there
    };
    for (const Step& s : steps) {
        at(s.degrees);
        EXPECT_EQ(set.dials[1].value, s.value) << s.degrees;
    }
    // Let go and take hold again below the stop: the knob waits at the stop,
    // not wound on with the finger, so it steps down at once.
    Finger(-1, -1);
    ShownFrame();
    at(300);
    EXPECT_EQ(set.dials[1].value, 10);
    at(270);
    EXPECT_EQ(set.dials[1].value, 9);
    figures = Shown(CMD_NUMBER);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[1]->args[4], 9);
    EXPECT_EQ(figures[0]->args[4], 0);
    EXPECT_EQ(figures[2]->args[4], 0);
    std::vector<std::pair<int, int32_t>> expected = {{1, 2}, {1, 3},  {1, 5},  {1, 6}, {1, 8},
                                                     {1, 9}, {1, 11}, {1, 10}, {1, 9}};
    EXPECT_EQ(owner.changes, expected);
    Finger(-1, -1);
    ShownFrame();

    // Set from the program: clamped, knob turned to match, no report.
    owner.changes.clear();
    DialSet_SetValue(&set, 0, 99);
    EXPECT_EQ(set.dials[0].value, 11);
    EXPECT_EQ(set.dials[0].knob.angle, DialSet_AngleOf(11, 12));
    DialSet_SetValue(&set, 2, -4);
    EXPECT_EQ(set.dials[2].value, 0);
    EXPECT_TRUE(owner.changes.empty());

    // Fewer dials: the others are neither drawn nor tracked.
    set.count = [](void*) { return 2; };
    ShownFrame();
    ShownFrame();
    EXPECT_EQ(Shown(CMD_TRACK).size(), 2u);

    Widget_SetActive(&root.base, false);
    Widget_Detach(&set.base);
    Widget_End(&set.base);
    EXPECT_EQ(set.row.base.parent, nullptr);
    EXPECT_EQ(set.dials[0].knob.touch.tagIndex, 0);
}

TEST(DialSetSteps, KnobAnglesToWholeStepsAndBack) {
    constexpr int32_t D = 1024;
    struct Case {
        int32_t angle;
        int stepsPerTurn;
        int32_t steps;
        bool onAStep; // the angle is exactly where those steps put the knob
    } cases[] = {
        {270 * D, 12, 0, true},  {300 * D, 12, 1, true},  {284 * D, 12, 0, false},
        {286 * D, 12, 1, false}, {630 * D, 12, 12, true}, {240 * D, 12, -1, true},
        {270 * D, 1, 0, true},   {-90 * D, 4, -4, true},  {90 * D, 4, -2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialSet_StepsAt(c.angle, c.stepsPerTurn), c.steps) << c.angle / D;
        if (c.onAStep) {
            EXPECT_EQ(DialSet_AngleOf(c.steps, c.stepsPerTurn), c.angle) << c.angle / D;
        }
    }
}

} // namespace
