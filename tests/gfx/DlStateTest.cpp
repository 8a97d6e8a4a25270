/*
 * Checks the cache of display-list state and the drawing helpers that go through it. A setter
 * compares its value with the tracked one and sends a word only on a difference, so the words a
 * helper sends depend on what ran before it. Clear empties the log but leaves the cache alone;
 * later expectations in a test therefore build on its earlier calls. Most tests compare the whole
 * list of words, so order counts as well.
 */
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "Draw.h"

namespace {

using Words = std::vector<uint32_t>;

class DlStateTest : public ChipFixture {};

TEST_F(DlStateTest, FrameStartStateNeedsNoWords) {
    Dl_ColorRgb(0xFFFFFF);
    Dl_ColorA(255);
    Dl_VertexFormat(4);
    Dl_PaletteSource(0);
    Dl_Cell(0);
    EXPECT_TRUE(DlSent().empty());
    const DlState* s = Dl_State();
    EXPECT_EQ(s->scissor.width, 320);
    EXPECT_EQ(s->scissor.height, 240);
    // 255 lies outside the handle range of 0 to 31, so no real handle matches it.
    EXPECT_EQ(s->levels[0].handle, 255);
}

TEST_F(DlStateTest, SettersEmitOnlyOnChange) {
    Dl_ColorRgb(0x102030);
    Dl_ColorRgb(0x102030);
    // The colour part already matches, so only the alpha word goes out.
    Dl_ColorArgb(0x80102030);
    Dl_ColorArgb(0x80102030);
    Dl_BitmapHandle(3);
    Dl_BitmapHandle(3);
    Dl_Cell(9);
    Dl_Cell(9);
    Dl_VertexFormat(2);
    Dl_VertexFormat(2);
    Dl_PaletteSource(0x400);
    Dl_PaletteSource(0x400);
    EXPECT_EQ(DlSent(), (Words{dl::ColorRgb(0x102030), dl::ColorA(0x80), dl::BitmapHandle(3),
                               dl::Cell(9), dl::VertexFormat(2), dl::PaletteSource(0x400)}));
}

TEST_F(DlStateTest, RestoreBringsBackTheCachedState) {
    Dl_ColorRgb(0x00FF00);
    // Only the log is emptied; green stays cached and is what the save records.
    Clear();
    Dl_Save();
    Dl_ColorRgb(0xFF0000);
    Dl_VertexFormat(0);
    Dl_Restore();
    Dl_ColorRgb(0x00FF00); // the chip restored it: nothing to send
    // The format was 4 at the save, so the restore brings 4 back and nothing is sent.
    Dl_VertexFormat(4);
    Dl_ColorRgb(0xFF0000); // differs again after the restore
    EXPECT_EQ(DlSent(), (Words{dl::SaveContext(), dl::ColorRgb(0xFF0000), dl::VertexFormat(0),
                               dl::RestoreContext(), dl::ColorRgb(0xFF0000)}));
}

TEST_F(DlStateTest, FifthSaveIsSentButNotTracked) {
    for (int i = 0; i < 5; ++i)
        Dl_Save();
    // The fifth save leaves the depth at 4, while its word still goes out.
    EXPECT_EQ(Dl_State()->depth, 4);
    Dl_Restore();
    EXPECT_EQ(Dl_State()->depth, 3);
    for (int i = 0; i < 5; ++i)
        Dl_Restore();
    EXPECT_EQ(Dl_State()->depth, 0);
    // 5 saves, 1 restore and 5 more restores: the last two find depth 0 and still send their
    // words.
    EXPECT_EQ(DlSent().size(), 11u);
}

TEST_F(DlStateTest, ScissorPushIntersectsAndSetRestores) {
    // The first push spans x -10 to 40 and y -20 to 40; cut to the 320 x 240 screen, that leaves
    // 40 x 40.
    struct Case {
        DlRect push;
        DlRect expected;
    } cases[] = {
        {{-10, -20, 50, 60}, {0, 0, 40, 40}},
        {{300, 200, 100, 100}, {300, 200, 20, 40}},
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{400, 10, 20, 20}, {400, 10, 0, 20}}, // disjoint: empty, not negative
    };
    for (const Case& c : cases) {
        Clear();
        DlRect previous = Dl_ScissorPush(c.push);
        EXPECT_EQ(DlSent(), (Words{dl::ScissorXY(c.expected.x, c.expected.y),
                                   dl::ScissorSize(c.expected.width, c.expected.height)}));
        Clear();
        // Sets the rectangle as given, without intersecting; otherwise a narrowed scissor could
        // not widen again.
        Dl_ScissorSet(previous);
        EXPECT_EQ(DlSent(), (Words{dl::ScissorXY(0, 0), dl::ScissorSize(320, 240)}));
    }
    // Nested pushes narrow further.
    Dl_ScissorPush(DlRect{100, 100, 100, 100});
    Clear();
    Dl_ScissorPush(DlRect{150, 50, 100, 100});
    EXPECT_EQ(DlSent(), (Words{dl::ScissorXY(150, 100), dl::ScissorSize(50, 50)}));
}

// Right and bottom edges are exclusive: 90 + 10 ends at 100 and only touches the scissor, while 90
// + 11 covers one pixel of it.
TEST_F(DlStateTest, RectVisibleNeedsStrictOverlap) {
    Dl_ScissorPush(DlRect{100, 100, 50, 50});
    struct Case {
        DlRect r;
        bool visible;
    } cases[] = {{{90, 90, 10, 10}, false}, {{90, 90, 11, 11}, true},   {{150, 120, 10, 10}, false},
                 {{149, 149, 5, 5}, true},  {{120, 0, 10, 100}, false}, {{0, 0, 320, 240}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Rect_Visible(c.r), c.visible)
            << c.r.x << "," << c.r.y << " " << c.r.width << "x" << c.r.height;
    }
}

TEST_F(DlStateTest, RoundRectAndLineVertices) {
    // Units are sixteenths of a pixel. Corners move in by the radius, 160 + 64 = 224, and the far
    // one by 16 more, 960 - 64 - 16 = 880. The line width is the radius plus 8.
    Draw_RoundRect16(160, 320, 800, 480, 64, 0xFF00FF00);
    EXPECT_EQ(DlSent(), (Words{dl::ColorRgb(0x00FF00), dl::LineWidth(72), dl::Begin(dl::RECTS),
                               dl::Vertex2f(224, 384),
                               dl::Vertex2f(160 + 800 - 64 - 16, 320 + 480 - 64 - 16)}));
    Clear();
    Draw_Line16(0, 16, 320, 16, 24, 0x80FFFFFF);
    EXPECT_EQ(DlSent(), (Words{dl::ColorRgb(0xFFFFFF), dl::ColorA(0x80), dl::LineWidth(24),
                               dl::Begin(dl::LINES), dl::Vertex2f(0, 16), dl::Vertex2f(320, 16)}));
}

TEST_F(DlStateTest, RaisedAndSunkenPanelsThreePasses) {
    Draw_RaisedPanel(0x151515, 10, 20, 100, 50, 4);
    // Vertex format 2 counts quarter pixels, hence the factor 4; with the radius taken off, the
    // corners are (56, 96) and (424, 264). Line widths stay in sixteenths.
    int x0 = (10 + 4) * 4, y0 = (20 + 4) * 4, x1 = (10 + 100 - 4) * 4, y1 = (20 + 50 - 4) * 4;
    EXPECT_EQ(DlSent(), (Words{dl::VertexFormat(2), dl::LineWidth(4 * 16 + 8), dl::Begin(dl::RECTS),
                               // white pass: the colour is already white
                               dl::Vertex2f(x0 + 6, y0 + 6), dl::Vertex2f(x1, y1),
                               dl::ColorRgb(0x000000), dl::Vertex2f(x0 - 1, y0 - 1),
                               dl::Vertex2f(x1 - 5, y1 - 5), dl::ColorRgb(0x151515),
                               dl::Vertex2f(x0 + 2, y0 + 2), dl::Vertex2f(x1 - 2, y1 - 2)}));
    Clear();
    // Format 2 is still cached from the raised panel, so no format word comes first.
    Draw_SunkenPanel(0x6B6B6B, 10, 20, 100, 50, 4);
    EXPECT_EQ(
        DlSent(),
        (Words{dl::LineWidth(4 * 16 + 12), dl::Begin(dl::RECTS), dl::ColorRgb(0x000000),
               dl::Vertex2f(x0 + 7, y0 + 7), dl::Vertex2f(x1 + 1, y1 + 1), dl::ColorRgb(0xFFFFFF),
               dl::Vertex2f(x0 + 1, y0 + 1), dl::Vertex2f(x1 - 5, y1 - 5), dl::ColorRgb(0x6B6B6B),
               dl::Vertex2f(x0 + 3, y0 + 3), dl::Vertex2f(x1 - 3, y1 - 3)}));
}

TEST_F(DlStateTest, ColorPanelAppliesAlphaAndDotsUseQuarterPixels) {
    Draw_ColorPanel(0x7CADCF32, 0, 0, 40, 40, 2, false);
    Words sent = DlSent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], dl::ColorA(0x7C));
    EXPECT_EQ(sent.back(), dl::Vertex2f((40 - 2) * 4 - 2, (40 - 2) * 4 - 2));
    Clear();
    // Returns the cache to format 4 and white, which is why the dot sends its format again but no
    // word for its first, white pass.
    Dl_Reset();
    Draw_RaisedDot(0xFF123456, 50, 60, 5);
    EXPECT_EQ(DlSent(), (Words{dl::Begin(dl::POINTS), dl::VertexFormat(2), dl::PointSize(80),
                               dl::Vertex2f(202, 242), dl::ColorRgb(0), dl::Vertex2f(197, 237),
                               dl::ColorRgb(0x123456), dl::Vertex2f(200, 240)}));
}

TEST_F(DlStateTest, SolidGradientLeavesCachedColourAndScissor) {
    Dl_ColorRgb(0x0000FF);
    Clear();
    // Equal colours need no gradient command. The rectangle runs to x 350, but the scissor stops
    // at 320, so it is 20 wide. Save and restore enclose the drawing, so blue is still cached
    // afterwards.
    Draw_GradientRect(300, 10, 50, 20, 0xFFFF0000, 0xFFFF0000, 0);
    Dl_ColorRgb(0x0000FF);
    EXPECT_EQ(DlSent(),
              (Words{dl::SaveContext(), dl::ScissorXY(300, 10), dl::ScissorSize(20, 20),
                     dl::ColorRgb(0xFF0000), dl::Begin(dl::RECTS), dl::Vertex2ii(300, 10, 0, 0),
                     dl::Vertex2ii(350, 30, 0, 0), dl::RestoreContext()}));
    EXPECT_EQ(Dl_State()->scissor.width, 320);
}

TEST_F(DlStateTest, TwoColourGradientRunsBetweenPointsOnTheAngle) {
    Draw_GradientRect(0, 0, 30, 40, 0xFF000000, 0xFFFFFFFF, 90);
    // 0.8 * 50 = 40, half 20; centre (15, 20); at 90 degrees the points are
    // straight above and below the centre.
    auto g = Commands(CMD_GRADIENT);
    ASSERT_EQ(g.size(), 1u);
    ASSERT_GE(g[0]->args.size(), 6u);
    EXPECT_EQ(g[0]->args[0], 15);
    EXPECT_EQ(g[0]->args[1], 0);
    EXPECT_EQ(g[0]->args[3], 15);
    EXPECT_EQ(g[0]->args[4], 40);
    Words sent = DlSent();
    // The earlier scissor is sent again explicitly; no context is saved on this path.
    EXPECT_EQ(sent, (Words{dl::ScissorXY(0, 0), dl::ScissorSize(30, 40), dl::ScissorXY(0, 0),
                           dl::ScissorSize(320, 240)}));
}

TEST_F(DlStateTest, CacheOffEmitsEveryStateWord) {
    Dl_SetCacheEnabled(false);
    // White is the start colour, so with the cache on neither call would send a word.
    Dl_ColorRgb(0xFFFFFF);
    Dl_ColorRgb(0xFFFFFF);
    Dl_SetCacheEnabled(true);
    EXPECT_EQ(DlSent().size(), 2u);
}

} // namespace
