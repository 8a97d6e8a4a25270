/*
 * Runs each widget kind through whole frames and checks what reaches the display chip. SetUp
 * builds an active 320 x 240 root, Add places a widget in it, and Frame performs an update and a
 * render. Tests then look at the sent display list words or the decoded commands, and call Clear
 * between frames so that they see only the latest output. Touch tests first draw a tag layout,
 * then move a simulated finger and run frames to deliver the events.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "FixedLayout.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "Image.h"
#include "KindIds.h"
#include "Label.h"
#include "Panel.h"
#include "PushButton.h"
#include "TouchArea.h"
#include "UiReset.h"

namespace {

// Text colours that differ from the default's white.
const Theme kGreenTextTheme = {0x212121, 0x151515, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
// The third entry, 0x000000, is the text colour that the label test expects.
const Theme kPaleTheme = {0xEBEBEB, 0xFFFFFF, 0x000000, 0xFAFAFA, 0x717171, 0x2277C7};

using Words = std::vector<uint32_t>;

class WidgetsTest : public ChipFixture {
  protected:
    void ResetLayers() override { Ui_ResetForTest(); }
    void SetUp() override {
        ChipFixture::SetUp();
        // Uses hal, so it comes after the base SetUp. Label height and bottom alignment depend on
        // these heights.
        FontHeights_Load(&hal);
        FixedLayout_Init(&root);
        root.base.flags = kWidgetRoot;
        Widget_SetGlobalRect(&root.base, 0, 0, 320, 240);
        Widget_SetActive(&root.base, true);
        Clear();
    }
    void TearDown() override {
        FramePhase_Set(FRAME_PHASE_IDLE);
        ChipFixture::TearDown();
    }
    // The active flag is set before attaching, so the widget is enabled at once under the running
    // root. Appending keeps the widgets in the order in which they were added.
    void Add(Widget* w, int x, int y) {
        w->flags |= kWidgetActive;
        w->localX = static_cast<int16_t>(x);
        w->localY = static_cast<int16_t>(y);
        Widget_AttachLast(w, &root.base);
    }
    // One pass of the frame: update, then render in the render phase.
    void Frame() {
        Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
        Dl_Reset();
        FramePhase_Set(FRAME_PHASE_UPDATE);
        Widget_Update(&root.base);
        FramePhase_Set(FRAME_PHASE_RENDER);
        // Text printed while rendering is captured and dropped to keep the test output readable.
        testing::internal::CaptureStdout();
        Widget_Render(&root.base);
        testing::internal::GetCapturedStdout();
        FramePhase_Set(FRAME_PHASE_IDLE);
    }
    FixedLayout root;
};

TEST_F(WidgetsTest, KindsHaveTheirIdsAndDefaultSizes) {
    Label label;
    Label_Init(&label);
    Image image;
    Image_Init(&image);
    Panel panel;
    Panel_Init(&panel);
    PushButton button;
    PushButton_Init(&button);
    // The sizes are the defaults set by the init functions, before any layout or font has had a
    // say.
    struct Case {
        Widget* w;
        uint32_t kind;
        int x, y, width, height;
    } cases[] = {{&label.base, kKindLabel, 0, 0, 120, 36},
                 {&image.base, kKindImage, 70, 92, 100, 100},
                 {&panel.base, kKindPanel, 82, 44, 276, 198},
                 {&button.base, kKindPushButton, 0, 0, 120, 36}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.w->kind, c.kind);
        EXPECT_EQ(c.w->localX, c.x);
        EXPECT_EQ(c.w->localY, c.y);
        EXPECT_EQ(c.w->localWidth, c.width);
        EXPECT_EQ(c.w->localHeight, c.height);
    }
    // Panel_Init has already attached its embedded layout, so a new panel is never without a
    // child.
    EXPECT_EQ(panel.base.firstChild, &panel.content.base);
    EXPECT_EQ(panel.content.base.kind, kKindFixedLayout);
}

TEST_F(WidgetsTest, LabelPlacesTextByAlignment) {
    struct Case {
        int h, v;
        int x, y;
        uint16_t options;
    } cases[] = {
        {0, 0, 20, 30, 0},
        {2, 0, 20 + 100, 30, OPT_RIGHTX},
        {1, 0, 20 + 50, 30, OPT_CENTERX},
        {1, 1, 20 + 50, 30 + 20, OPT_CENTERX | OPT_CENTERY},
        {0, 2, 20, 30 + 40 - 25, 0}, // bottom: the font cell ends at the widget's bottom
    };
    // Static because the alignment callbacks cannot capture; each case changes the values before
    // its frame.
    static int h, v;
    for (const Case& c : cases) {
        Label label;
        Label_Init(&label);
        // These are the label's own flags, not those of its widget. The expected options hold
        // alignment bits only, and the expected y values rely on the height staying 40: centre is
        // 30 + 20 = 50, bottom is 30 + 40 - 25 = 45.
        label.flags = 0;
        label.font = [](void*) { return 28; };
        label.text = [](void*) { return "N 47"; };
        h = c.h;
        v = c.v;
        label.horizontalAlignment = [](void*) { return h; };
        label.verticalAlignment = [](void*) { return v; };
        label.base.localWidth = 100;
        label.base.localHeight = 40;
        Add(&label.base, 20, 30);
        Clear();
        Frame();
        auto texts = Commands(CMD_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->args[0], c.x) << c.h << "," << c.v;
        EXPECT_EQ(texts[0]->args[1], c.y) << c.h << "," << c.v;
        EXPECT_EQ(texts[0]->args[3], c.options) << c.h << "," << c.v;
        EXPECT_EQ(texts[0]->text, "N 47");
        // The label dies at the end of this pass, so it must leave the root first; this also keeps
        // the next case at a single text command.
        Widget_Detach(&label.base);
    }
}

TEST_F(WidgetsTest, LabelHeightFollowsTheFontAndColourTheTheme) {
    Label label;
    Label_Init(&label);
    label.font = [](void*) { return 28; };
    // A null theme makes the label fall back to the current theme, which is set just for the next
    // frame.
    label.theme = [](void*) -> const Theme* { return nullptr; };
    Add(&label.base, 0, 0);
    Theme_SetCurrent(&kGreenTextTheme);
    Frame();
    Theme_SetCurrent(nullptr);
    // 25 is the height of font 28 and replaces the default of 36.
    EXPECT_EQ(label.base.localHeight, 25);
    Words sent = DlSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::ColorRgb(0x00FF00)), sent.end())
        << "current theme's text";
    Clear();
    label.theme = [](void*) { return &kPaleTheme; };
    Frame();
    sent = DlSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::ColorRgb(0x000000)), sent.end())
        << "the label's own theme";
}

TEST_F(WidgetsTest, ImageWithoutBitmapDrawsNothingAndKeepsItsSize) {
    Image image;
    Image_Init(&image);
    // No bitmap callback is set, so the default one is in use; with nothing to measure, the size
    // stays at 100 x 100.
    Add(&image.base, 10, 10);
    Frame();
    EXPECT_TRUE(DlSent().empty());
    EXPECT_EQ(image.base.localWidth, 100);
    EXPECT_EQ(image.base.localHeight, 100);
}

TEST_F(WidgetsTest, ImageAutoSizesToItsBitmap) {
    // The process id keeps test runs in parallel from sharing a file. Its 3200 bytes are 40 x 40
    // pixels of 2 bytes.
    std::string path = ::testing::TempDir() + "image_" + std::to_string(::getpid()) + ".bin";
    std::ofstream(path, std::ios::binary).write(std::string(3200, '\x11').data(), 3200);
    // Static so that the captureless callback can return its address.
    static BitmapInfo info;
    info = Bitmap_Argb1555(40, 40, path.c_str());
    Image image;
    Image_Init(&image);
    image.bitmap = [](void*) { return BitmapCell{&info, 0}; };
    Add(&image.base, 10, 10);
    Frame();
    EXPECT_EQ(image.base.localWidth, 40);
    EXPECT_EQ(image.base.localHeight, 40);
    Clear();
    Frame();
    EXPECT_EQ(image.base.width, 40) << "the new size is placed by the next layout pass";
    Words sent = DlSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::Vertex2ii(10, 10, 0, 0)), sent.end());
    // The alpha test comes first in the list: only pixels with alpha of at least 1 are drawn, so
    // fully transparent ones leave the background alone.
    EXPECT_EQ(sent.front(), dl::AlphaFunction(dl::GEQUAL, 1));
    std::remove(path.c_str());
}

// Shared by the touch tests below, whose callbacks cannot capture; each test clears it after
// starting its widget.
std::vector<std::string> g_events;

TEST_F(WidgetsTest, PushButtonFlatWhileTheFingerIsOnIt) {
    PushButton button;
    PushButton_Init(&button);
    button.onTap = [](void*) { g_events.push_back("tap"); };
    Add(&button.base, 100, 100);
    Widget_Start(&button.base);
    g_events.clear();
    // Gives tag 1 the button's rectangle, so a finger at 110, 110 hits the button and one at 10,
    // 10 reads as background tag 255.
    RenderTagLayout({{1, 100, 100, 120, 36}});
    // Moves the finger, runs one frame and returns the options of the button command, or -1 if
    // none was drawn. A negative tag lifts the finger.
    auto finger = [&](int tag) {
        if (tag < 0) {
            Finger(-1, -1);
        } else if (tag == 1) {
            Finger(110, 110);
        } else {
            Finger(10, 10); // untagged background
        }
        Clear();
        Frame();
        auto b = Commands(CMD_BUTTON);
        EXPECT_EQ(b.size(), 1u);
        return b.empty() ? -1 : static_cast<int>(b[0]->args[5]);
    };
    EXPECT_EQ(finger(-1), 0);
    EXPECT_EQ(finger(1), OPT_FLAT);
    EXPECT_EQ(finger(255), 0) << "slid off: raised before the release";
    // The finger is back on the button before it lifts, so the whole gesture counts as exactly one
    // tap.
    EXPECT_EQ(finger(1), OPT_FLAT);
    EXPECT_EQ(finger(-1), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"tap"}));
    auto fg = Commands(CMD_FGCOLOR);
    ASSERT_EQ(fg.size(), 1u);
    EXPECT_EQ(fg[0]->args[0], 0xFF7F3F) << "primary colour";
    Words sent = DlSent();
    EXPECT_EQ(sent[0], dl::Tag(1));
    Widget_End(&button.base);
    // Ending the button gives up the tag it held while started; 0 means no tag.
    EXPECT_EQ(button.touch.tagIndex, 0);
}

TEST_F(WidgetsTest, TouchAreaWithoutContentReportsEvents) {
    TouchArea area;
    TouchArea_Init(&area);
    area.onPress = [](void*) { g_events.push_back("press"); };
    area.onRelease = [](void*) { g_events.push_back("release"); };
    area.onTap = [](void*) { g_events.push_back("tap"); };
    Add(&area.base, 0, 0);
    Widget_Start(&area.base);
    g_events.clear();
    RenderTagLayout({{1, 0, 0, 50, 50}});
    Finger(5, 5);
    Frame();
    // With no content the area still sends its tag, then sets 255 again so that later drawing is
    // not taken for part of it.
    EXPECT_EQ(DlSent(), (Words{dl::Tag(1), dl::Tag(255)}));
    Finger(-1, -1);
    Frame();
    // Lifting the finger inside the area reports the release before the tap.
    EXPECT_EQ(g_events, (std::vector<std::string>{"press", "release", "tap"}));
    Widget_End(&area.base);
}

TEST_F(WidgetsTest, PanelDrawsThemedBevelAndEndKeepsItsContent) {
    Panel panel;
    Panel_Init(&panel);
    panel.sunken = [](void*) { return 1; };
    Add(&panel.base, 30, 40);
    Label inside;
    Label_Init(&inside);
    inside.base.flags |= kWidgetActive;
    inside.base.localX = 8;
    inside.base.localY = 6;
    Widget_AttachFirst(&inside.base, &panel.base);
    EXPECT_EQ(inside.base.parent, &panel.content.base)
        << "panel children go into its content layout";
    Frame();
    // The content layout starts at the panel's own corner, with no inset for the bevel: 30 + 8 =
    // 38 and 40 + 6 = 46.
    EXPECT_EQ(inside.base.x, 38);
    EXPECT_EQ(inside.base.y, 46);
    Words sent = DlSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), dl::ColorRgb(0x6B6B6B)), sent.end())
        << "sunken face";
    EXPECT_EQ(panel.content.base.width, 276) << "content spans the panel";
    Widget_SetActive(&root.base, false);
    Widget_Detach(&panel.base);
    // End also unhooks the content layout. It is a member of Panel, not a heap widget, so it must
    // not enter the queue of widgets to free.
    Widget_End(&panel.base);
    EXPECT_EQ(panel.content.base.parent, nullptr);
    EXPECT_EQ(Widget_PendingFreeCount(), 0) << "embedded content is never freed";
}

} // namespace
