// The status bar drawn over every page: time, battery and percentage above a
// separator line, or a full-screen splash picture while the service asks for
// one.  The splash image hangs off the page root, in front of the layout, so
// it is drawn before (under) the bar widgets.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "ScreenBitmaps.h"
#include "ScreenSet.h"
#include "Timer.h"

namespace {

enum StatusBarText : int8_t { kTimeText, kPercentText };
enum StatusBarCell : int8_t { kBatteryCell, kSplashCell };
enum StatusBarRow : int { kTimeRow, kBatteryRow, kPercentRow, kSeparatorRow, kBackgroundRow };

constexpr PageRow kRows[] = {
    row::Text(10, 4, 222, 20, kTimeText, 27, kRowAlignLeft | kRowInactive),
    row::Picture(236, 1, 24, 30, kBatteryCell, kRowInactive),
    row::Text(262, 4, 50, 25, kPercentText, 27, kRowAlignRight | kRowCentreV | kRowInactive),
    row::Separator(0, 32, 320, 3, kRowInactive),
    row::Background(kRowInactive), // never activated
};
constexpr PageTable kTable = MakePageTable("StatusBarPage", kRows);

// The bar's own state beside the page record.
struct StatusBar {
    Timer timer;
    uint8_t splashFlag; // 1: the splash image is shown
    Image* splash;      // created by the first start
};

StatusBar* Bar(Page* page) {
    // The extension is set in StatusBarPage_Create, so this holds for pages made there and for no
    // others.
    return static_cast<StatusBar*>(page->extension);
}

// The image asks for its picture through this callback, so a new cell set with Page_SetIcon is
// picked up without touching the image. The owner is cast back to Page, which is why CreateSplash
// has to store the page there.
BitmapCell SplashCell(void* owner) {
    return static_cast<Page*>(owner)->iconCells[kSplashCell];
}

Image* CreateSplash(Page* page) {
    Image* image = reinterpret_cast<Image*>(Widget_Alloc(sizeof(Image)));
    if (!image) std::abort();
    Image_Init(image);
    image->base.owner = page;
    image->base.flags |= kWidgetActive;
    image->base.localX = 0;
    image->base.localY = 0;
    image->base.localWidth = 320;
    image->base.localHeight = 240;
    image->bitmap = SplashCell;
    image->autoSize = 0;
    Widget_AttachFirst(&image->base, &page->root);
    // Called from Start, the page's default start has already run and could not reach an image
    // attached after it, so the image is started here.
    Widget_Start(&image->base);
    return image;
}

void Start(Widget* w) {
    Page_DefaultSlots.start(w);
    Page* page = Page_Of(w);
    StatusBar* bar = Bar(page);
    // End clears the pointer, so a page started again gets a new image, while a repeated start
    // keeps the one it has.
    if (!bar->splash) bar->splash = CreateSplash(page);
    // Start shows the image whatever splashFlag says; the next Update brings it in line with the
    // flag.
    Widget_SetActive(&bar->splash->base, true);
}

void Update(Widget* w) {
    Page* page = Page_Of(w);
    StatusBar* bar = Bar(page);
    // The flag is a request set by the refresh, and the image follows it here. A flag of 0 hides
    // the image but keeps it for the next splash.
    if (bar->splashFlag != 0) {
        if (!bar->splash) bar->splash = CreateSplash(page);
        Widget_SetActive(&bar->splash->base, true);
    } else if (bar->splash) {
        Widget_SetActive(&bar->splash->base, false);
    }
    // The default update comes last, so it already meets the splash in its new state.
    Page_DefaultSlots.update(w);
}

// The image is detached, ended and freed before the page's default end, which therefore no longer
// finds it in the widget tree. The pointer is cleared so that Start or Update cannot reach the
// freed memory.
void End(Widget* w) {
    StatusBar* bar = Bar(Page_Of(w));
    Timer_Stop(&bar->timer);
    if (Image* splash = bar->splash) {
        Widget_SetActive(&splash->base, false);
        Widget_Detach(&splash->base);
        Widget_End(&splash->base);
        Widget_Free(&splash->base);
        bar->splash = nullptr;
    }
    Page_DefaultSlots.end(w);
}

// The entries are positional. Start, update and end are the bar's own; the other five keep the
// default behaviour.
const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Start,
    Widget_DefaultEnable,     Update,
    Widget_DefaultRender,     Widget_DefaultIdle,
    Widget_DefaultDisable,    End,
};

// The background row is left out on purpose, since it must stay inactive.
void SetBarShown(Page* page, bool shown) {
    for (int r : {kTimeRow, kBatteryRow, kPercentRow, kSeparatorRow})
        Page_SetRowActive(page, r, shown);
}

} // namespace

Page* StatusBarPage_Create() {
    Page* page = Page_Create(kTable, &kSlots);
    // The zeroed memory matters: a null splash tells Start that no image exists yet.
    StatusBar* bar = static_cast<StatusBar*>(std::calloc(1, sizeof(StatusBar)));
    if (!bar) std::abort();
    Timer_Init(&bar->timer);
    bar->timer.owner = page;
    bar->timer.repeat = 1;
    // The splash is requested from the beginning, before any refresh has supplied a state.
    bar->splashFlag = 1;
    page->extension = bar;

    // The 48 x 60 battery pictures are drawn reduced into the 24 x 30 box.
    page->parts[kBatteryRow].image.scaling = 1;
    Page_SetIcon(page, kBatteryCell, ScreenBitmap_Cell(kBitmapBattery002));
    Page_SetIcon(page, kSplashCell, ScreenBitmap_Cell(kBitmapSplash1));
    Page_SetTextQuiet(page, kPercentText, "100%");
    return page;
}

Timer* StatusBarPage_Timer(Page* page) {
    return &Bar(page)->timer;
}

// Replaces the owner set at creation, so the callback receives the owner given here and not the
// page.
void StatusBarPage_SetTick(Page* page, void (*callback)(void*), void* owner) {
    Timer* timer = StatusBarPage_Timer(page);
    timer->callback = callback;
    timer->owner = owner;
}

void StatusBarPage_HideForSaver(Page* page) {
    SetBarShown(page, false);
    // The image itself disappears at the next Update, which reads this flag.
    Bar(page)->splashFlag = 0;
}

void StatusBarPage_Refresh(Page* page, const DisplayState& state, int saverPhase) {
    static char timeText[32];
    static char percentText[32];
    StatusBar* bar = Bar(page);
    const int splash = state.splashImage;
    // A negative phase means that the saver is not running.
    const bool saverOff = saverPhase < 0;

    if (splash >= 1 && splash <= 3)
        Page_SetIcon(page, kSplashCell,
                     ScreenBitmap_Cell(ScreenBitmap(kBitmapSplash1 + splash - 1)));
    // Any other picture number keeps the last splash picture.
    SetBarShown(page, splash == 0 && saverOff);

    // Any nonzero number keeps the bar hidden. With the saver off the splash is requested, with
    // the saver running neither the bar nor the splash is shown.
    if (splash != 0) {
        bar->splashFlag = saverOff ? 1 : 0;
        return;
    }
    bar->splashFlag = 0;
    // The bar was hidden above while the saver runs, so its texts and battery picture are left as
    // they were.
    if (!saverOff) return;

    // At most the first five characters of dateTime reach the label.
    std::snprintf(timeText, sizeof timeText, "%.5s", state.dateTime);
    Page_SetText(page, kTimeText, timeText);
    Page_SetIcon(page, kBatteryCell,
                 BatteryIcon_Select(state.batteryPercent, state.batteryCharging));
    std::snprintf(percentText, sizeof percentText, "%i%%", state.batteryPercent);
    Page_SetText(page, kPercentText, percentText);
}
