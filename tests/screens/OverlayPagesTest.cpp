// The pages around the status and configuration pages: status bar (with its
// splash picture and one-second timer), the three screen-saver pages and the
// information page; also the rules that pick their icons.

#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ScreenBitmaps.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"
#include "Timer.h"

namespace {

// Builds the pages without real bitmap files and checks them by their widget dumps, drawn texts
// and chosen file names. The render tests below derive from it and add the pictures.
class OverlayPagesTest : public PageFixture {
  protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The bitmap records are global: forget what earlier tests loaded.
        for (BitmapInfo& info : screenBitmaps) {
            info.allocation = 64;
            info.handle = -1;
        }
    }

    // The splash image: the first child of the page root, in front of the layout.
    Widget* Splash(Page* page) { return page->root.firstChild; }

    // The status bar as DumpPage shows it after a frame, splash line first.
    std::string BarAfterFrame(Page* bar, std::vector<DrawnText>* texts) {
        *texts = Draw(bar);
        // DumpPage prints only the layout. The splash is a sibling of the layout, so its line is
        // made separately and put in front. Drawing comes first so that the dump shows the widgets
        // as the frame left them.
        std::string out;
        DumpWidget(Splash(bar), 0, &out);
        return out + DumpPage(bar);
    }
};

// ---- widget trees, written from the page descriptions

struct TreeCase {
    const char* name;
    Page* (*create)();
    // One line per widget, compared as a whole with DumpPage, so a changed order fails just like a
    // changed value.
    const char* dump;
};

// The numbers after a widget's type are x, y, width and height. The three screen-saver pages
// differ only in height on the screen: against the middle page the low one sits 30 lower and the
// high one 30 higher. Their label starts 5 below the icons, which centres its 20 pixels on their
// 30.
const TreeCase kTrees[] = {
    {"StatusBarPage", StatusBarPage_Create,
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1 inactive\n"
     "Label 262,4,50,25 font 27 align 2/1 theme current \"100%\" inactive\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery002pc.bin inactive\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"\" inactive\n"},
    {"ScreenSaverPageMiddle", ScreenSaverPageMiddle_Create,
     "Panel 0,0,320,240 theme black\n"
     "Image 204,105,24,30 scaling 0 bitmap none\n"
     "Label 120,110,80,20 font 27 align 1/1 theme current \"\"\n"
     "Image 92,105,24,30 scaling 0 bitmap none\n"},
    {"ScreenSaverPageLow", ScreenSaverPageLow_Create,
     "Panel 0,0,320,240 theme black\n"
     "Image 204,135,24,30 scaling 0 bitmap none\n"
     "Label 120,140,80,20 font 27 align 1/1 theme current \"\"\n"
     "Image 92,135,24,30 scaling 0 bitmap none\n"},
    {"ScreenSaverPageHigh", ScreenSaverPageHigh_Create,
     "Panel 0,0,320,240 theme black\n"
     "Image 204,75,24,30 scaling 0 bitmap none\n"
     "Label 120,80,80,20 font 27 align 1/1 theme current \"\"\n"
     "Image 92,75,24,30 scaling 0 bitmap none\n"},
    {"InfoPage", InfoPage_Create,
     "Panel 0,0,320,240 theme black\n"
     "Label 0,210,320,20 font 27 align 1/0 theme current \"\"\n"
     "Label 0,185,320,20 font 27 align 1/1 theme current \"\"\n"
     "Label 0,160,320,20 font 27 align 1/0 theme current \"\"\n"
     "Label 0,135,320,20 font 27 align 1/1 theme current \"\"\n"
     "Label 0,110,320,20 font 27 align 1/0 theme current \"\"\n"
     "Label 0,85,320,20 font 27 align 1/1 theme current \"\"\n"
     "Image 8,40,40,40 scaling 1 bitmap none\n"
     "Label 48,35,226,50 font 30 align 1/1 theme black \"\"\n"},
};

TEST_F(OverlayPagesTest, WidgetTreesFollowThePageTables) {
    for (const TreeCase& c : kTrees) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        // No refresh or frame has run yet, so the dump shows the values the page was created with,
        // such as the status bar's "100%" beside the picture for an almost empty battery.
        EXPECT_EQ(DumpPage(page), c.dump);
        EXPECT_EQ(page->layout.base.localX, 0);
        EXPECT_EQ(page->layout.base.localY, 0);
        // Only the status bar has anything beside its layout.
        if (c.create != StatusBarPage_Create) {
            EXPECT_EQ(page->root.firstChild, &page->layout.base);
        }
    }
}

TEST_F(OverlayPagesTest, StatusBarStartsWithTheSplashInFrontOfTheBar) {
    Page* bar = Build(StatusBarPage_Create);
    Widget* splash = Splash(bar);
    ASSERT_NE(splash, &bar->layout.base);
    std::string line;
    DumpWidget(splash, 0, &line);
    EXPECT_EQ(line, "Image 0,0,320,240 scaling 0 bitmap splash_01.bin\n");
    // The cast holds only while the widget part sits at the very start of Image.
    EXPECT_EQ(reinterpret_cast<Image*>(splash)->autoSize, 0);
    EXPECT_EQ(splash->owner, bar);
    EXPECT_EQ(splash->next, &bar->layout.base);

    // Start values: the splash picture covers the first frame, nothing else.
    std::vector<DrawnText> texts = Draw(bar);
    // The labels of the bar start inactive, so a first frame drawn before any refresh holds no
    // text, not even the "100%" the label was created with.
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(Widget_Has(splash, kWidgetActive));
    EXPECT_EQ(splash->x, 0);
    EXPECT_EQ(splash->width, 320);
    EXPECT_EQ(splash->height, 240);
}

TEST_F(OverlayPagesTest, StatusBarTimerIsARepeatingSecondStoppedByTheEnd) {
    Page* bar = Build(StatusBarPage_Create);
    Timer* timer = StatusBarPage_Timer(bar);
    EXPECT_EQ(timer->interval, 1000u);
    EXPECT_EQ(timer->repeat, 1);
    EXPECT_EQ(timer->owner, bar);
    // Creating the page does not start the timer; whoever uses the page has to call Timer_Start.
    EXPECT_FALSE(Timer_IsScheduled(timer));

    int ticks = 0;
    // The callback gets the pointer given here, not the page. It points to a local, so the timer
    // has to be stopped before this test returns, which Widget_End does below.
    StatusBarPage_SetTick(
        bar, [](void* owner) { ++*static_cast<int*>(owner); }, &ticks);
    Timer_Start(timer);
    // One millisecond before the interval is over nothing may fire. The calls at 1000 and 2000
    // then give one tick each, the second of them because the timer repeats.
    FrameTime_Set(999);
    Timer_FireDue();
    EXPECT_EQ(ticks, 0);
    FrameTime_Set(1000);
    Timer_FireDue();
    FrameTime_Set(2000);
    Timer_FireDue();
    EXPECT_EQ(ticks, 2);

    // The end stops the timer and gives the splash image back.
    int pending = Widget_PendingFreeCount();
    Widget_End(&bar->root);
    EXPECT_FALSE(Timer_IsScheduled(timer));
    EXPECT_EQ(bar->root.firstChild, &bar->layout.base);
    // The splash is unlinked at once but only queued for freeing, which adds one to the pending
    // count. The flush below then frees it, so nothing stays queued when the test ends.
    EXPECT_EQ(Widget_PendingFreeCount(), pending + 1);
    Widget_FlushFreed();
}

// ---- what the status bar draws for a given status copy

struct BarCase {
    const char* name;
    std::function<void(DisplayState&)> set;
    // -1 stands for no screen saver; the cases use 1 and 3 for a running one, and both hide the
    // bar and the splash.
    int saverPhase;
    // In drawing order, each with its anchor point, font and text. Empty means that the frame must
    // draw no text at all.
    std::vector<DrawnText> texts;
    const char* dump; // splash line, then the layout
};

// The text positions follow from the label boxes. The percentage is right-aligned and centred in
// height: x = 262 + 50 = 312 and y = 4 + 20 / 2 = 14. The time is anchored at the top left corner
// of its box, 10,4. An active percentage label is 20 high after the frame, while a hidden one
// keeps its 25.
const BarCase kBarCases[] = {
    {"bar filled outside the screen saver",
     [](DisplayState& s) {
         s.splashImage = 0;
         // The bar shows only the part before the space, here "12:34"; the screen-saver pages show
         // the rest.
         SetText(s.dateTime, "12:34 25/05/2022");
         // 57 lies in the range 50 to 74, which selects Battery075pc.bin.
         s.batteryPercent = 57;
     },
     -1,
     {{312, 14, 27, "57%"}, {10, 4, 27, "12:34"}},
     "Image 0,0,320,240 scaling 0 bitmap splash_01.bin inactive\n"
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1\n"
     "Label 262,4,50,20 font 27 align 2/1 theme current \"57%\"\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery075pc.bin\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"12:34\"\n"},
    {"charging shows the fill picture whatever the level",
     [](DisplayState& s) {
         // Without a space the whole text counts as the time.
         s.splashImage = 0;
         SetText(s.dateTime, "9:5");
         // By its level alone 3 would select Battery005pc.bin, so the fill picture can only come
         // from the charging flag.
         s.batteryPercent = 3;
         s.batteryCharging = 1;
     },
     -1,
     {{312, 14, 27, "3%"}, {10, 4, 27, "9:5"}},
     "Image 0,0,320,240 scaling 0 bitmap splash_01.bin inactive\n"
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1\n"
     "Label 262,4,50,20 font 27 align 2/1 theme current \"3%\"\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery_Fill.bin\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"9:5\"\n"},
    {"splash 2 over the status page hides the bar",
     [](DisplayState& s) {
         s.splashImage = 2;
         SetText(s.dateTime, "12:34 25/05/2022");
         // The hidden bar must not take over this value: the expected dump still has "100%", the
         // first battery picture and an empty time.
         s.batteryPercent = 57;
     },
     -1,
     {},
     "Image 0,0,320,240 scaling 0 bitmap splash_02.bin\n"
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1 inactive\n"
     "Label 262,4,50,25 font 27 align 2/1 theme current \"100%\" inactive\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery002pc.bin inactive\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"\" inactive\n"},
    {"splash during the screen saver is hidden with the bar",
     [](DisplayState& s) { s.splashImage = 2; },
     1,
     {},
     "Image 0,0,320,240 scaling 0 bitmap splash_02.bin inactive\n"
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1 inactive\n"
     "Label 262,4,50,25 font 27 align 2/1 theme current \"100%\" inactive\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery002pc.bin inactive\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"\" inactive\n"},
    {"no splash during the screen saver: nothing at all",
     [](DisplayState& s) {
         // With no splash chosen the picture keeps its old file and is only made inactive. The
         // case above shows that a chosen splash is loaded even while the screen saver hides it.
         s.splashImage = 0;
         SetText(s.dateTime, "12:34 25/05/2022");
     },
     3,
     {},
     "Image 0,0,320,240 scaling 0 bitmap splash_01.bin inactive\n"
     "Panel 0,0,320,240 theme black inactive\n"
     "ColorPanel 0,32,320,3 colour FFFFFFFF radius 1 inactive\n"
     "Label 262,4,50,25 font 27 align 2/1 theme current \"100%\" inactive\n"
     "Image 236,1,24,30 scaling 1 bitmap Battery002pc.bin inactive\n"
     "Label 10,4,222,20 font 27 align 0/0 theme current \"\" inactive\n"},
};

TEST_F(OverlayPagesTest, StatusBarFrames) {
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page, because a hidden bar keeps its old texts and pictures and
        // would otherwise show those of the case before.
        Page* bar = Build(StatusBarPage_Create);
        // The reset comes before the case's own values, so that fields a case does not set hold
        // the same start values each time.
        ResetState();
        c.set(state);
        StatusBarPage_Refresh(bar, state, c.saverPhase);
        std::vector<DrawnText> texts;
        std::string dump = BarAfterFrame(bar, &texts);
        EXPECT_EQ(dump, c.dump);
        EXPECT_EQ(texts, c.texts);
    }
}

// Keeps one page over all steps, unlike the test above, so that each step starts from what the
// previous one left behind.
TEST_F(OverlayPagesTest, StatusBarFollowsSplashAndScreenSaverAcrossFrames) {
    Page* bar = Build(StatusBarPage_Create);
    Widget* splash = Splash(bar);
    // Rows count against the order of the dump: row 0 is the time, which is dumped last, and row 4
    // is the background panel, which is dumped first.
    Widget* time = Page_RowWidget(bar, 0);
    SetText(state.dateTime, "07:15 01/02/2031");

    struct Step {
        uint8_t splashImage;
        int saverPhase;
        // At most one of the two is true: a splash covers the bar, and the screen saver hides
        // both.
        bool splashShown, barShown;
        // The file the splash cell holds after the step, whether or not the picture is shown.
        const char* splashFile;
    };
    // Only 1 and 3 change the picture here. 0 means no splash, while 7 and 255 match no picture
    // but still count as a splash, so 7 hides the bar and shows the last file again.
    const Step steps[] = {
        {3, -1, true, false, "splash_03.bin"},
        // Out of range: bar hidden, the last picture stays.
        {7, -1, true, false, "splash_03.bin"},
        {255, 2, false, false, "splash_03.bin"},
        {0, 3, false, false, "splash_03.bin"},
        // A key ends the screen saver: the bar is back with the next frame.
        {0, -1, false, true, "splash_03.bin"},
        {1, -1, true, false, "splash_01.bin"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "splash " << int(s.splashImage) << " saver " << s.saverPhase);
        state.splashImage = s.splashImage;
        StatusBarPage_Refresh(bar, state, s.saverPhase);
        std::vector<DrawnText> texts = Draw(bar);
        EXPECT_EQ(Widget_Has(splash, kWidgetActive), s.splashShown);
        // Rows 0 to 3 are switched together. Row 4, the background, stays out of the loop because
        // it is inactive in each step.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Widget_Has(Page_RowWidget(bar, row), kWidgetActive), s.barShown)
                << "row " << row;
        EXPECT_EQ(BitmapFile(bar->iconCells[1]), s.splashFile);
        // Find gives x = -1 for a text that was not drawn, and 10 is the left edge of the time
        // label.
        EXPECT_EQ(Find(texts, "07:15").x, s.barShown ? 10 : -1);
        EXPECT_EQ(Widget_Has(time, kWidgetActive), s.barShown);
    }
    // The background panel is never shown.
    EXPECT_FALSE(Widget_Has(Page_RowWidget(bar, 4), kWidgetActive));
}

// ---- screen saver

struct SaverCase {
    const char* dateTime;
    // low is the limit below which the battery turns red.
    int battery, low, gnssIcon;
    const char* date;
    const char* batteryFile;
    const char* signalFile;
};

// The date is what follows the first space, or the whole text when there is none: "12:34 a b"
// gives "a b". The long text is cut to 31 characters. The battery is green from 50 up and red
// below the low limit, so with a limit of 20 a level of 19 is red and 20 is still yellow. Signal
// values 0 and 1 are green, others red.
const SaverCase kSaverCases[] = {
    {"12:34 25/05/2022", 50, 20, 0, "25/05/2022", "Battery_Green.bin", "Signal_Green.bin"},
    {"25/05/2022", 49, 20, 1, "25/05/2022", "Battery_Yellow.bin", "Signal_Green.bin"},
    {"12:34 a b", 19, 20, 2, "a b", "Battery_Red.bin", "Signal_Red.bin"},
    {"", 20, 20, -1, "", "Battery_Yellow.bin", "Signal_Red.bin"},
    {"x 0123456789012345678901234567890123456789", 80, 20, 0, "0123456789012345678901234567890",
     "Battery_Green.bin", "Signal_Green.bin"},
};

TEST_F(OverlayPagesTest, ScreenSaverPagesShowDateSignalAndBattery) {
    Page* middle = Build(ScreenSaverPageMiddle_Create);
    Page* low = Build(ScreenSaverPageLow_Create);
    Page* high = Build(ScreenSaverPageHigh_Create);
    struct Placed {
        Page* page;
        int y; // top of the content
    };
    // The y values are the tops of the icons on each page, as in the widget trees.
    const Placed pages[] = {{middle, 105}, {low, 135}, {high, 75}};
    for (const SaverCase& c : kSaverCases) {
        SCOPED_TRACE(c.dateTime);
        SetText(state.dateTime, c.dateTime);
        state.batteryPercent = c.battery;
        state.batteryLowPercent = c.low;
        state.gnssIcon = c.gnssIcon;
        // One call fills all three pages from the same status, so they must show the same date and
        // icons and differ only in position.
        ScreenSaver_Refresh(middle, low, high, state);
        for (const Placed& p : pages) {
            SCOPED_TRACE(p.y);
            std::vector<DrawnText> texts = Draw(p.page);
            // Centred in the 80 x 20 box, which the label's font keeps 20 high.
            ASSERT_EQ(texts.size(), 1u);
            // x is the middle of the label, 120 + 80 / 2 = 160. The label starts 5 below the icons
            // and is 20 high, so its middle is at p.y + 5 + 10.
            EXPECT_EQ(texts[0], (DrawnText{160, p.y + 15, 27, c.date}));
            // Cell 1 is the battery on the right and cell 0 the signal on the left.
            EXPECT_EQ(BitmapFile(p.page->iconCells[1]), c.batteryFile);
            EXPECT_EQ(BitmapFile(p.page->iconCells[0]), c.signalFile);
        }
    }
}

// ---- information page

TEST_F(OverlayPagesTest, InfoPageShowsTheSevenLinesWhileActive) {
    Page* info = Build(InfoPage_Create);
    // Has to hold at least kInfoScreenLineCount entries, as the loop below reads that many.
    const char* lines[] = {"A", "B", "C", "D", "E", "F", "G"};
    for (int i = 0; i < kInfoScreenLineCount; ++i)
        SetText(state.infoScreenLines[i], lines[i]);
    state.infoScreenShown = 1;
    state.infoScreenIcon = 1;

    // Hidden, the page is left as it is.
    Widget_SetActive(&info->root, false);
    InfoPage_Refresh(info, state);
    // The texts and the icon number were already set in the status, so an empty slot shows that
    // the refresh of an inactive page did nothing.
    EXPECT_STREQ(Page_Text(info, 0), "");
    EXPECT_EQ(BitmapFile(info->iconCells[0]), "none");

    Widget_SetActive(&info->root, true);
    InfoPage_Refresh(info, state);
    std::vector<DrawnText> texts = Draw(info);
    // Drawn-first first: the lines from the bottom up, then the title.
    const std::vector<DrawnText> expected = {
        {160, 210, 27, "G"}, {160, 195, 27, "F"}, {160, 160, 27, "E"}, {160, 145, 27, "D"},
        {160, 110, 27, "C"}, {160, 95, 27, "B"},  {161, 60, 30, "A"},
    };
    // x is the middle of each box: 320 / 2 = 160 for the lines and 48 + 226 / 2 = 161 for the
    // title. Labels with align 1/0 are anchored at their top, so G has y = 210. Those with 1/1 are
    // anchored at their middle: F at 185 + 10 = 195 and the title at 35 + 25 = 60.
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(BitmapFile(info->iconCells[0]), "System_OK.bin");

    // The slots point into the status copy: a new text shows without a copy.
    EXPECT_EQ(Page_Text(info, 3), state.infoScreenLines[3]);
    // No refresh lies between this write and the next Draw, so the new text can only appear
    // through the stored pointer. For the same reason the status copy has to outlive the page's
    // use of it.
    SetText(state.infoScreenLines[6], "last line");
    EXPECT_EQ(Find(Draw(info), "last line").y, 210);

    // Neither 0 nor 1, so the icon falls back to the bad picture.
    state.infoScreenIcon = 7;
    InfoPage_Refresh(info, state);
    EXPECT_EQ(BitmapFile(info->iconCells[0]), "System_Bad.bin");
}

// ---- icon rules

TEST(IconSelectTest, BatteryLevels) {
    struct Case {
        int percent, charging;
        const char* file;
    };
    // Each limit is tried from both sides. The limits are 100, 75, 50, 25, 10, 5 and 2, and a
    // level that reaches one takes its picture: 75 gives Battery090pc.bin and 74 gives
    // Battery075pc.bin. Levels below 0 or above 100 take the picture at that end. Charging counts
    // only when it is above 0, so -1 leaves 50 % with its normal picture.
    const Case cases[] = {
        {100, 0, "Battery100pc.bin"}, {150, 0, "Battery100pc.bin"}, {99, 0, "Battery090pc.bin"},
        {75, 0, "Battery090pc.bin"},  {74, 0, "Battery075pc.bin"},  {50, 0, "Battery075pc.bin"},
        {49, 0, "Battery050pc.bin"},  {25, 0, "Battery050pc.bin"},  {24, 0, "Battery025pc.bin"},
        {10, 0, "Battery025pc.bin"},  {9, 0, "Battery010pc.bin"},   {5, 0, "Battery010pc.bin"},
        {4, 0, "Battery005pc.bin"},   {2, 0, "Battery005pc.bin"},   {1, 0, "Battery002pc.bin"},
        {0, 0, "Battery002pc.bin"},   {-5, 0, "Battery002pc.bin"},  {3, 1, "Battery_Fill.bin"},
        {100, 2, "Battery_Fill.bin"}, {0, 1, "Battery_Fill.bin"},   {50, -1, "Battery075pc.bin"},
    };
    for (const Case& c : cases) {
        BitmapCell cell = BatteryIcon_Select(c.percent, c.charging);
        EXPECT_EQ(BitmapFile(cell), c.file) << c.percent << "% charging " << c.charging;
        // The rules choose a bitmap and leave the cell number within it at 0.
        EXPECT_EQ(cell.cell, 0);
    }
}

TEST(IconSelectTest, SmallBatteryStatusAndSignal) {
    struct Small {
        int percent, low;
        const char* file;
    };
    // Green is decided first: 100 stays green although its limit is 60. Red needs a level strictly
    // below the limit, so 0 with a limit of 0 is yellow.
    const Small small[] = {
        {50, 20, "Battery_Green.bin"},  {100, 60, "Battery_Green.bin"},
        {49, 20, "Battery_Yellow.bin"}, {20, 20, "Battery_Yellow.bin"},
        {19, 20, "Battery_Red.bin"},    {0, 0, "Battery_Yellow.bin"},
    };
    for (const Small& c : small)
        EXPECT_EQ(BitmapFile(SmallBatteryIcon_Select(c.percent, c.low)), c.file)
            << c.percent << "% low " << c.low;

    struct Value {
        int value;
        const char* status;
        const char* signal;
    };
    // -1 and INT_MAX stand for values outside the known ones. Both must end in the bad status and
    // the red signal, just as 2 does.
    const Value values[] = {
        {0, "System_Warning.bin", "Signal_Green.bin"}, {1, "System_OK.bin", "Signal_Green.bin"},
        {2, "System_Bad.bin", "Signal_Red.bin"},       {-1, "System_Bad.bin", "Signal_Red.bin"},
        {INT_MAX, "System_Bad.bin", "Signal_Red.bin"},
    };
    for (const Value& v : values) {
        EXPECT_EQ(BitmapFile(StatusIcon_Select(v.value)), v.status) << v.value;
        EXPECT_EQ(BitmapFile(SignalIcon_Select(v.value)), v.signal) << v.value;
    }
}

// ---- rendered with the real page bitmaps

// The build writes the page bitmaps into assets/pages of the build tree, two
// levels above this test program.
std::string AssetDir() {
    char exe[PATH_MAX];
    // readlink does not terminate the text, so its length is taken from n when the string is
    // built.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // With an empty result the check for the splash file fails and the render tests are skipped.
    if (n <= 0) return "";
    std::string path(exe, size_t(n));
    // The first cut drops the program's name and the next two drop its two folders:
    // /b/tests/screens/prog becomes /b, and the result is /b/assets/pages.
    for (int up = 0; up < 3; ++up)
        path = path.substr(0, path.rfind('/'));
    return path + "/assets/pages";
}

// Frames here are cleared to black, so that a pixel nothing drew over reads 0.
class OverlayRenderTest : public OverlayPagesTest {
  protected:
    void SetUp() override {
        OverlayPagesTest::SetUp();
        std::string dir = AssetDir();
        // One file stands for the whole set. The skip leaves SetUp before the folder is changed,
        // and saved stays empty.
        if (access((dir + "/splash_01.bin").c_str(), R_OK) != 0)
            GTEST_SKIP() << "no page bitmaps in " << dir << " (build the page-bitmaps target)";
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        saved = cwd;
        // The pages name their bitmaps without a folder, so these tests run inside the asset
        // folder.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // Empty when SetUp was skipped, and then there is nothing to undo. Otherwise the old
        // folder has to come back, because the working folder belongs to the whole process and
        // later tests share it.
        if (!saved.empty()) {
            EXPECT_EQ(chdir(saved.c_str()), 0);
        }
        OverlayPagesTest::TearDown();
    }

    std::string saved;
};

// Green has to be bright and lead both other channels by more than 60. 0x20C040 passes with 192
// against 32 and 64, while white fails because no channel leads.
bool Greenish(uint32_t rgb) {
    int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > 120 && g > r + 60 && g > b + 60;
}

TEST_F(OverlayRenderTest, SplashCoversTheScreenAndTheBarShowsItsBattery) {
    Page* bar = Build(StatusBarPage_Create);
    state.splashImage = 1;
    StatusBarPage_Refresh(bar, state, -1);
    const simrender::Frame& splash = RenderFrame({bar}, "status-bar-splash", kBlack);
    // Opaque picture everywhere, not the black clear colour.
    int black = 0;
    // Every eighth pixel in both directions gives 30 x 40 = 1200 samples, and a single black one
    // fails the test.
    for (int y = 0; y < 240; y += 8)
        for (int x = 0; x < 320; x += 8)
            black += Frame_Rgb(splash, x, y) == 0;
    EXPECT_EQ(black, 0);

    Page* status = Build(InfoPage_Create);
    SetText(state.infoScreenLines[0], "SITE NOTICE");
    SetText(state.infoScreenLines[1], "Mast 4 in service");
    state.infoScreenIcon = 1;
    InfoPage_Refresh(status, state);
    // The first frame had the bar hidden behind the splash; with 0 the next refresh shows the bar
    // again.
    state.splashImage = 0;
    state.batteryPercent = 100;
    SetText(state.dateTime, "12:34 25/05/2022");
    StatusBarPage_Refresh(bar, state, -1);
    const simrender::Frame& page = RenderFrame({status, bar}, "status-bar-over-info", kBlack);
    // The full battery, reduced into its 24 x 30 box, and the OK tick.
    int green = 0;
    // The loops cover exactly the battery image at 236,1 with its 24 x 30 pixels. More than 100 of
    // these 720 have to be green.
    for (int y = 1; y < 31; ++y)
        for (int x = 236; x < 260; ++x)
            green += Greenish(Frame_Rgb(page, x, y));
    EXPECT_GT(green, 100);
    // This point lies in the info page's icon, which covers x 8 to 47 and y 40 to 79.
    EXPECT_TRUE(Greenish(Frame_Rgb(page, 12, 60)));
    // The line covers y 32 to 34, so 33 is its middle row.
    EXPECT_EQ(Frame_Rgb(page, 160, 33), 0xFFFFFFu); // separator
}

TEST_F(OverlayRenderTest, ScreenSaverIconsSitBesideTheDate) {
    Page* pages[] = {Build(ScreenSaverPageMiddle_Create), Build(ScreenSaverPageLow_Create),
                     Build(ScreenSaverPageHigh_Create)};
    SetText(state.dateTime, "12:34 25/05/2022");
    // 80 gives the green battery and signal value 0 the green signal, so the same colour check
    // serves both icons.
    state.batteryPercent = 80;
    state.gnssIcon = 0;
    ScreenSaver_Refresh(pages[0], pages[1], pages[2], state);
    const char* names[] = {"saver-middle", "saver-low", "saver-high"};
    // In the same order as pages and names: middle, low, high.
    const int tops[] = {105, 135, 75};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const simrender::Frame& f = RenderFrame({pages[i]}, names[i], kBlack);
        int signal = 0, battery = 0;
        // Counts both 24 x 30 icon boxes in one pass, the signal from x = 92 and the battery from
        // x = 204.
        for (int y = tops[i]; y < tops[i] + 30; ++y)
            for (int x = 0; x < 24; ++x) {
                signal += Greenish(Frame_Rgb(f, 92 + x, y));
                battery += Greenish(Frame_Rgb(f, 204 + x, y));
            }
        EXPECT_GT(signal, 20);
        EXPECT_GT(battery, 20);
        // Nothing outside the content band.
        EXPECT_EQ(Frame_Rgb(f, 100, tops[i] - 10), 0u);
        // The icons end 29 rows below their top, so a row 40 below it has to keep the clear
        // colour. On the middle page that is y = 145, with the last icon row at 134.
        EXPECT_EQ(Frame_Rgb(f, 210, tops[i] + 40), 0u);
    }
}

} // namespace
