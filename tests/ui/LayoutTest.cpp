/*
 * Builds small widget trees, runs one or more updates and compares the resulting rectangles, flags
 * and scroll values with worked numbers. Fixture helpers create and own the child widgets and set
 * up a single shared LinearLayout, while the other layouts are locals of their tests. Rendering is
 * observed through a slot table whose render function records the widget, and through the display
 * list words that were sent. The last two tests feed finger positions frame by frame into a
 * KineticScroll and check its position and velocity. Callbacks report through globals or statics
 * because they are plain function pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChipFixture.h"
#include "DlWords.h"
#include "FixedLayout.h"
#include "FrameLoop.h"
#include "Group.h"
#include "KindIds.h"
#include "KineticScroll.h"
#include "LinearLayout.h"
#include "ScreenLayout.h"
#include "ScrollLayout.h"
#include "Stretch.h"
#include "SwitchLayout.h"

namespace {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets a failed comparison print as (10,44 50x42) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

Rect RectOf(const Widget& w) {
    return Rect{w.x, w.y, w.width, w.height};
}

class LayoutTest : public ChipFixture {
  protected:
    Widget* Child(int w, int h) {
        // Held by pointer so that a widget's address stays valid when the vector grows; the tree
        // keeps raw pointers to it.
        children.emplace_back(new Widget);
        Widget* c = children.back().get();
        Widget_Init(c);
        c->flags |= kWidgetActive;
        c->localWidth = static_cast<int16_t>(w);
        c->localHeight = static_cast<int16_t>(h);
        return c;
    }
    Stretch* AddStretch(Widget* parent, int weight) {
        stretches.emplace_back(new Stretch);
        Stretch* s = stretches.back().get();
        Stretch_Init(s);
        s->weight = weight;
        s->base.flags |= kWidgetActive;
        // Attaches at once, unlike Child, so the place of this call among the other attach calls
        // decides where the stretch sits.
        Widget_AttachFirst(&s->base, parent);
        return s;
    }
    // A column (or row) placed at (10, 20); children attached in the given
    // order as generated pages do (each becomes the first child).
    LinearLayout* Linear(bool horizontal, int w, int h, uint8_t alignment) {
        // Initialises the same member on every call, so a test has one linear layout at a time and
        // a second call discards the first setup.
        LinearLayout_Init(&linear);
        linear.orientation = horizontal ? 1 : 0;
        linear.alignment = alignment;
        linear.base.flags |= kWidgetActive;
        Widget_SetGlobalRect(&linear.base, 10, 20, static_cast<int16_t>(w),
                             static_cast<int16_t>(h));
        return &linear;
    }
    LinearLayout linear;
    std::vector<std::unique_ptr<Widget>> children;
    std::vector<std::unique_ptr<Stretch>> stretches;
};

// Widgets in the order they were drawn. It outlives a test, so each test clears it right before
// rendering.
std::vector<Widget*> g_rendered;

void RecordRender(Widget* w) {
    g_rendered.push_back(w);
}

// Default behaviour in all slots but render, so a child updates normally and only its drawing is
// replaced by a record.
const WidgetSlots kRecordingSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,
    Widget_DefaultUpdate,     RecordRender,        Widget_DefaultIdle,
    Widget_DefaultDisable,    Widget_DefaultEnd};

// Two bits per axis, both set to 3, which means fill on the main and on the cross axis.
constexpr uint8_t kFillBoth = 0x0F;

TEST_F(LayoutTest, ColumnWithStretchGivesTheFreeSpaceToTheStretch) {
    LinearLayout* L = Linear(false, 50, 100, kFillBoth);
    Widget* a = Child(10, 20);
    Widget_AttachFirst(a, &L->base);
    Stretch* s = AddStretch(&L->base, 1);
    Widget* b = Child(10, 30);
    Widget_AttachFirst(b, &L->base);
    Widget_Update(&L->base);
    EXPECT_EQ(RectOf(*a), (Rect{10, 20, 50, 20}));
    // The default spacing is 4. Of the 100 high column, 20 + 30 for the children and 8 for two
    // gaps leave 42 for the stretch. It starts at 20 + 20 + 4 = 44, and b follows at 44 + 42 + 4 =
    // 90 and ends at 120, the column's end.
    EXPECT_EQ(RectOf(s->base), (Rect{10, 44, 50, 42}));
    EXPECT_EQ(RectOf(*b), (Rect{10, 90, 50, 30}));
}

TEST_F(LayoutTest, ColumnFillWithoutStretchScalesProportionally) {
    LinearLayout* L = Linear(false, 50, 100, kFillBoth);
    Widget* a = Child(10, 20);
    Widget_AttachFirst(a, &L->base);
    Widget* b = Child(10, 30);
    Widget_AttachFirst(b, &L->base);
    Widget_Update(&L->base);
    // One gap leaves 96 to share in the ratio 20 to 30. That is 38.4 and 57.6, which become 38 and
    // 58, so the column still ends exactly at 120.
    EXPECT_EQ(RectOf(*a), (Rect{10, 20, 50, 38}));
    EXPECT_EQ(RectOf(*b), (Rect{10, 62, 50, 58}));
}

TEST_F(LayoutTest, MainAxisAlignmentAndOverflowModes) {
    // The row spans x 10 to 110. Sizes 20 and 30 plus the gap take 54 and leave 46: centre shifts
    // by 23 to x 33, end by 46 to x 56. Sizes 60 and 70 take 134, which is 34 too many, so end
    // alignment starts at 10 - 34 = -24. Shrinking shares 96 in the ratio 60 to 70, giving 44 and
    // 52.
    struct Case {
        const char* name;
        uint8_t alignment; // horizontal row: bits 0-1 main, bits 2-3 cross
        uint8_t overflow;
        int first, second; // main sizes
        Rect a, b;
        // False only for the clip case: b would reach x 144, past the row's end at 110. It still
        // gets its coordinates but not the positioned flag.
        bool bPositioned;
    } cases[] = {
        {"start", 0x00, OVERFLOW_NONE, 20, 30, {10, 20, 20, 40}, {34, 20, 30, 40}, true},
        {"centre", 0x01, OVERFLOW_NONE, 20, 30, {33, 20, 20, 40}, {57, 20, 30, 40}, true},
        {"end", 0x02, OVERFLOW_NONE, 20, 30, {56, 20, 20, 40}, {80, 20, 30, 40}, true},
        {"cross centre", 0x04, OVERFLOW_NONE, 20, 30, {10, 40, 20, 40}, {34, 40, 30, 40}, true},
        {"overflow start", 0x00, OVERFLOW_NONE, 60, 70, {10, 20, 60, 40}, {74, 20, 70, 40}, true},
        {"overflow end", 0x02, OVERFLOW_NONE, 60, 70, {-24, 20, 60, 40}, {40, 20, 70, 40}, true},
        {"shrink", 0x00, OVERFLOW_SHRINK, 60, 70, {10, 20, 44, 40}, {58, 20, 52, 40}, true},
        {"clip", 0x00, OVERFLOW_CLIP, 60, 70, {10, 20, 60, 40}, {74, 20, 70, 40}, false},
    };
    for (const Case& c : cases) {
        // Destroys the previous case's widgets while the layout still refers to them, so the
        // layout must be initialised again, as the next line does, before anything walks its
        // children.
        children.clear();
        LinearLayout* L = Linear(true, 100, 80, c.alignment);
        L->overflow = c.overflow;
        Widget* a = Child(c.first, 40);
        Widget_AttachFirst(a, &L->base);
        Widget* b = Child(c.second, 40);
        Widget_AttachFirst(b, &L->base);
        Widget_Update(&L->base);
        EXPECT_EQ(RectOf(*a), c.a) << c.name;
        EXPECT_EQ(RectOf(*b), c.b) << c.name;
        EXPECT_TRUE(Widget_Has(a, kWidgetPositioned)) << c.name;
        EXPECT_EQ(Widget_Has(b, kWidgetPositioned), c.bPositioned) << c.name;
    }
}

TEST_F(LayoutTest, OverflowingFillColumnPullsChildrenBackThroughTheStretch) {
    LinearLayout* L = Linear(false, 50, 100, kFillBoth);
    Widget* a = Child(10, 60);
    Widget_AttachFirst(a, &L->base);
    Stretch* s = AddStretch(&L->base, 1);
    Widget* b = Child(10, 70);
    Widget_AttachFirst(b, &L->base);
    Widget_Update(&L->base);
    EXPECT_EQ(RectOf(*a), (Rect{10, 20, 50, 60}));
    // The content needs 60 + 70 + 8 = 138, which is 38 too many, so the stretch shrinks to zero.
    // Placed in sequence, b would start at 88; moved back by 38 it starts at 50 and overlaps a,
    // which reaches down to 80.
    EXPECT_EQ(RectOf(s->base), (Rect{10, 84, 50, 0}));
    EXPECT_EQ(RectOf(*b), (Rect{10, 50, 50, 70})) << "ends at the layout's end";
}

TEST_F(LayoutTest, ClippingScrollLayoutNarrowsTheScissorWhileItsChildrenDraw) {
    ScrollLayout scroll;
    ScrollLayout_Init(&scroll);
    scroll.clip = 1;
    Widget_SetGlobalRect(&scroll.base, 300, 20, 100, 50);
    Widget* content = Child(10, 10);
    content->slots = &kRecordingSlots;
    Widget_AttachFirst(content, &scroll.base);
    Widget_Update(&scroll.base);
    g_rendered.clear();
    Widget_Render(&scroll.base);
    EXPECT_EQ(g_rendered, std::vector<Widget*>{content});
    // The layout is 100 wide but starts at x 300 on a 320 wide screen, so the scissor is cut to
    // 20. The second pair puts the full screen back, so that whatever is drawn next is not
    // clipped.
    EXPECT_EQ(DlSent(), (std::vector<uint32_t>{dl::ScissorXY(300, 20), dl::ScissorSize(20, 50),
                                               dl::ScissorXY(0, 0), dl::ScissorSize(320, 240)}));
}

TEST_F(LayoutTest, AutoSizeFollowsContentAndFieldChangesRelayout) {
    Widget parent;
    Widget_Init(&parent);
    LinearLayout* L = Linear(true, 100, 40, 0x00);
    Widget_AttachFirst(&L->base, &parent);
    L->margin = 2;
    L->autoSize = kAutoSizeWidth;
    Widget* a = Child(30, 10);
    Widget_AttachFirst(a, &L->base);
    Widget* b = Child(40, 10);
    Widget_AttachFirst(b, &L->base);
    Widget_Update(&L->base);
    // Two children, one gap of 4 and the margin of 2 on both sides make 78, which replaces the
    // width of 100 given at first. The margin also moves a from x 10 to 12.
    EXPECT_EQ(L->base.localWidth, 30 + 4 + 40 + 4);
    EXPECT_EQ(a->x, 12);
    // Changing a watched field relayouts without any dirty mark.
    L->spacing = 10;
    Widget_Update(&L->base);
    EXPECT_EQ(b->x, 12 + 30 + 10);
    EXPECT_EQ(L->base.localWidth, 30 + 10 + 40 + 4);
}

TEST_F(LayoutTest, FixedLayoutReplacesMovedChildInTheNextUpdateOnly) {
    FixedLayout fixed;
    FixedLayout_Init(&fixed);
    fixed.base.flags |= kWidgetActive;
    Widget_SetGlobalRect(&fixed.base, 100, 50, 200, 100);
    Widget* c = Child(20, 10);
    c->localX = 5;
    c->localY = 6;
    Widget_AttachFirst(c, &fixed.base);
    Widget_Update(&fixed.base);
    EXPECT_EQ(RectOf(*c), (Rect{105, 56, 20, 10}));
    Widget_SetLocalX(c, 40);
    // Setting the local position leaves the global one alone. Only the next update adds the
    // layout's origin: 100 + 40 = 140.
    EXPECT_EQ(c->x, 105);
    Widget_Update(&fixed.base);
    EXPECT_EQ(c->x, 140);
}

// Filled by a lambda without captures, which can reach a global but not a local of the test.
std::vector<int> g_scrollReports;

TEST_F(LayoutTest, ScrollLayoutClampsToTheAlignmentRange) {
    // Content of 300 in a view of 200 leaves 100 to scroll. The range is 0 to 100 for start, -50
    // to 50 for centre, -100 to 0 for end, and just 0 for fill. The child sits at its aligned
    // position minus the scroll value: centred, that is 10 - 50, so a scroll of 50 puts it at -90.
    struct Case {
        uint8_t alignment;
        int requested, clamped, childX;
    } cases[] = {
        {0x00, 150, 100, 10 - 100},
        {0x00, -5, 0, 10},
        {0x01, 80, 50, 10 - 50 - 50},
        {0x01, -80, -50, 10 + 50 - 50},
        {0x02, -150, -100, 10 + 200 + 100 - 300},
        {0x03, 40, 0, 10},
    };
    for (const Case& c : cases) {
        ScrollLayout scroll;
        ScrollLayout_Init(&scroll);
        scroll.base.flags |= kWidgetActive;
        scroll.onScrollX = [](void*, int16_t x) { g_scrollReports.push_back(x); };
        scroll.alignment = c.alignment;
        Widget_SetGlobalRect(&scroll.base, 10, 0, 200, 100);
        Widget* content = Child(300, 50);
        Widget_AttachFirst(content, &scroll.base);
        scroll.scrollX = static_cast<int16_t>(c.requested);
        g_scrollReports.clear();
        Widget_Update(&scroll.base);
        EXPECT_EQ(scroll.scrollX, c.clamped) << int(c.alignment) << " " << c.requested;
        EXPECT_EQ(content->x, c.childX) << int(c.alignment) << " " << c.requested;
        if (c.requested != c.clamped) {
            // The callback fires exactly once, with the corrected value, and stays silent when the
            // requested value was already in range.
            EXPECT_EQ(g_scrollReports, std::vector<int>{c.clamped});
        } else {
            EXPECT_TRUE(g_scrollReports.empty());
        }
        // The scroll layout dies with this iteration while the child lives on in the fixture, so
        // the link between them is cut first.
        Widget_Detach(content);
    }
}

TEST_F(LayoutTest, SwitchLayoutShowsTheNewChildOneUpdateLater) {
    SwitchLayout sw;
    SwitchLayout_Init(&sw);
    sw.base.flags |= kWidgetActive;
    Widget_SetGlobalRect(&sw.base, 0, 0, 320, 200);
    Widget* first = Child(10, 10);
    Widget* second = Child(10, 10);
    // Leaves first as the only active child, so the first update has just one candidate to pick.
    second->flags &= static_cast<uint8_t>(~kWidgetActive);
    Widget_AttachLast(first, &sw.base);
    Widget_AttachLast(second, &sw.base);
    Widget_Update(&sw.base); // pending behind the spinner
    EXPECT_EQ(sw.pending, first);
    Widget_Update(&sw.base);
    EXPECT_EQ(sw.current, first);
    EXPECT_EQ(RectOf(*first), (Rect{0, 0, 320, 200}));

    Widget_SetActive(second, true);
    Widget_Update(&sw.base);
    EXPECT_EQ(sw.pending, second);
    // While second is pending it is not positioned yet. The following update makes it current,
    // positions it and deactivates first.
    EXPECT_FALSE(Widget_Has(second, kWidgetPositioned));
    Widget_Update(&sw.base);
    EXPECT_EQ(sw.current, second);
    EXPECT_FALSE(Widget_Has(first, kWidgetActive));
    EXPECT_TRUE(Widget_Has(second, kWidgetPositioned));
}

TEST_F(LayoutTest, LinearLayoutRendersOnlyChildrenInsideTheScissorWhenCulling) {
    LinearLayout* L = Linear(false, 50, 100, 0x00);
    std::vector<Widget*> rows;
    for (int i = 0; i < 3; ++i) {
        Widget* c = Child(50, 60);
        c->slots = &kRecordingSlots;
        Widget_AttachFirst(c, &L->base);
        rows.push_back(c);
    }
    Widget_Update(&L->base); // rows at y 20, 84, 148
    // The scissor covers y 20 to 120. The row at 84 reaches past that edge but still overlaps and
    // is drawn; the row at 148 lies wholly outside. The old scissor is kept to be restored at the
    // end.
    DlRect previous = Dl_ScissorPush(DlRect{10, 20, 50, 100});
    g_rendered.clear();
    Widget_Render(&L->base);
    EXPECT_EQ(g_rendered, (std::vector<Widget*>{rows[0], rows[1]}));
    // Culling is on after initialisation; with it off, all three rows are drawn whatever the
    // scissor is.
    L->cull = 0;
    g_rendered.clear();
    Widget_Render(&L->base);
    EXPECT_EQ(g_rendered, rows);
    Dl_ScissorSet(previous);
}

TEST_F(LayoutTest, TagGroupDrawsItsChildrenUnderItsTag) {
    TagGroup group;
    TagGroup_Init(&group);
    group.tag = [](void*) -> uint8_t { return 7; };
    EXPECT_EQ(group.base.kind, kKindGroup) << "shares the group's kind id";
    Widget* c = Child(10, 10);
    c->slots = &kRecordingSlots;
    Widget_AttachFirst(c, &group.base);
    Widget_Update(&group.base);
    g_rendered.clear();
    Widget_Render(&group.base);
    EXPECT_EQ(g_rendered, std::vector<Widget*>{c});
    // Tag 7 is sent before the child draws and 255 after it, so widgets drawn later do not inherit
    // the group's tag.
    EXPECT_EQ(DlSent(), (std::vector<uint32_t>{dl::Tag(7), dl::Tag(255)}));
}

TEST_F(LayoutTest, ScreenLayoutGivesEveryChildTheWholeScreen) {
    ScreenLayout screen;
    ScreenLayout_Init(&screen);
    Widget* shown = Child(10, 10);
    Widget* hidden = Child(10, 10);
    hidden->flags &= static_cast<uint8_t>(~kWidgetActive);
    Widget_AttachFirst(shown, &screen.base);
    Widget_AttachFirst(hidden, &screen.base);
    Widget_Update(&screen.base);
    EXPECT_EQ(RectOf(*shown), (Rect{0, 0, 320, 240}));
    // The inactive child is sized as well, so being hidden does not leave it with an outdated
    // rectangle.
    EXPECT_EQ(RectOf(*hidden), (Rect{0, 0, 320, 240}));
}

int g_changes = 0;

TEST_F(LayoutTest, KineticScrollFollowsTheFingerThenCoasts) {
    KineticScroll ks;
    KineticScroll_Init(&ks, nullptr);
    ks.maxScrollY = [](void*) { return 1000; };
    ks.onChange = [](void*) { ++g_changes; };
    KineticScroll_Start(&ks);
    ASSERT_EQ(ks.touch.tagIndex, 1);

    // One region with tag 1 covers the whole screen. It has to match the tag index checked above,
    // or the finger would not reach this widget.
    RenderTagLayout({{1, 0, 0, 320, 240}});
    uint32_t frame = 0;
    // One call is one frame: the counter advances, the touch is set, and only then does the widget
    // read it. An x of -1 means no finger.
    auto finger = [&](int y, bool down) {
        Gfx_SetFrameCounter(++frame);
        Finger(down ? 100 : -1, y);
        KineticScroll_Update(&ks);
    };
    finger(50, true);
    EXPECT_EQ(ks.startTouchY, 50);
    finger(51, true); // inside the dead zone of 2
    EXPECT_EQ(ks.scrollY, 0);
    finger(60, true);
    // Once outside the dead zone the full distance from the press counts, 60 - 50 = 10, without
    // subtracting the zone. The two earlier frames moved nothing, so there has been one change
    // report.
    EXPECT_EQ(ks.scrollY, 10);
    EXPECT_EQ(g_changes, 1);

    // Released with velocity 10: 9.2, 8.464, ... until the integer part is 0.
    finger(0, false); // release frame: the controller sees it unpressed and coasts once
    // Overwrites what the drag and the release frame left behind, so that the decay starts from
    // exact values.
    ks.velocityY = 10.0f;
    ks.offsetY = 10.0f;
    ks.scrollY = 10;
    std::vector<float> velocities;
    for (int i = 0; i < 60; ++i) {
        finger(0, false);
        velocities.push_back(ks.velocityY);
    }
    EXPECT_NEAR(velocities[0], 9.2f, 1e-4);
    EXPECT_NEAR(velocities[1], 8.464f, 1e-4);
    EXPECT_NEAR(velocities[2], 7.78688f, 1e-4);
    size_t steps = 0;
    // Counts frames until the velocity stops changing. The test for zero keeps the first pass from
    // reading before the start of the vector.
    while (steps < velocities.size() && (steps == 0 || velocities[steps] != velocities[steps - 1]))
        ++steps;
    // Each frame multiplies by 0.92. After 27 frames the velocity is about 1.05 and still coasts;
    // the 28th gives about 0.97, whose integer part is 0, so it stays there.
    EXPECT_EQ(steps, 28u) << "coasts while the velocity's integer part is non-zero";
    EXPECT_LT(velocities.back(), 1.0f);
    EXPECT_GT(ks.scrollY, 90);
    // The steps 9.2 + 8.464 + ... would add up to 115 if they never stopped, which bounds the
    // distance travelled from 10.
    EXPECT_LE(ks.scrollY, 10 + 115);
    KineticScroll_End(&ks);
}

// While pressed, each frame's finger movement (not the whole drag) feeds the
// velocity through the 0.2 / 0.8 filter, per enabled axis, whatever the dead
// zone and the scroll limits do to the position.
TEST_F(LayoutTest, KineticScrollFiltersTheFingerMovementIntoTheVelocityWhilePressed) {
    struct Point {
        int x, y;
    };
    // The rule is velocity = 0.2 * movement + 0.8 * old velocity, and the press itself adds no
    // movement. Two steps of 10 give 2.0 and then 2.0 + 1.6 = 3.6; a reversal by 20 gives -4.0 +
    // 1.6 = -2.4. Positions are clamped to 0 and the maximum, so a drag to 10 above the press
    // scrolls to 0.
    struct Case {
        const char* name;
        bool horizontal;
        int maxScroll;           // both axes
        std::vector<Point> path; // the first point is the press
        float velocityX, velocityY;
        int scrollX, scrollY;
    } cases[] = {
        {"a finger at rest", false, 1000, {{100, 50}, {100, 50}, {100, 50}}, 0, 0, 0, 0},
        {"one step of 10", false, 1000, {{100, 50}, {100, 60}}, 0, 2.0f, 0, 10},
        {"held after the step: decays by 0.8",
         false,
         1000,
         {{100, 50}, {100, 60}, {100, 60}, {100, 60}},
         0,
         1.28f,
         0,
         10},
        {"two steps of 10: deltas, not offsets",
         false,
         1000,
         {{100, 50}, {100, 60}, {100, 70}},
         0,
         3.6f,
         0,
         20},
        {"reversal", false, 1000, {{100, 50}, {100, 60}, {100, 40}}, 0, -2.4f, 0, 0},
        {"inside the dead zone: velocity, no scroll",
         false,
         1000,
         {{100, 50}, {100, 52}},
         0,
         0.4f,
         0,
         0},
        {"past the scroll limit", false, 5, {{100, 50}, {100, 70}}, 0, 4.0f, 0, 5},
        {"horizontal off: x is ignored", false, 1000, {{100, 50}, {130, 50}}, 0, 0, 0, 0},
        {"horizontal on", true, 1000, {{100, 50}, {130, 40}}, 6.0f, -2.0f, 30, 0},
    };
    RenderTagLayout({{1, 0, 0, 320, 240}});
    // Declared outside the loop so that frame numbers keep rising from one case to the next.
    uint32_t frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Static so that the lambda below can read it without a capture. It is assigned separately
        // because a static initialiser would run for the first case only.
        static int maxScroll;
        maxScroll = c.maxScroll;
        KineticScroll ks;
        KineticScroll_Init(&ks, nullptr);
        // The unary plus turns both lambdas into function pointers. They are of different types
        // otherwise, and the conditional operator could not choose between them.
        ks.horizontalEnabled = c.horizontal ? +[](void*) { return 1; } : +[](void*) { return 0; };
        ks.maxScrollX = ks.maxScrollY = [](void*) { return maxScroll; };
        Touch_Reset();
        KineticScroll_Start(&ks);
        for (const Point& p : c.path) {
            Gfx_SetFrameCounter(++frame);
            Finger(p.x, p.y);
            KineticScroll_Update(&ks);
            // Cases that expect only zeros would also pass if the touch never arrived, so each
            // frame must prove that it did.
            ASSERT_TRUE(ks.touch.pressed);
        }
        EXPECT_NEAR(ks.velocityX, c.velocityX, 1e-5);
        EXPECT_NEAR(ks.velocityY, c.velocityY, 1e-5);
        EXPECT_EQ(ks.scrollX, c.scrollX);
        EXPECT_EQ(ks.scrollY, c.scrollY);
        // Lifts the finger only after the checks, since a release frame already coasts and would
        // change velocity and position.
        Gfx_SetFrameCounter(++frame);
        Finger(-1, 0);
        KineticScroll_Update(&ks);
        KineticScroll_End(&ks);
    }
}

} // namespace
