// widget-gallery OUTDIR: draws the widget kinds on six screens of the chip
// model through the frame loop and writes OUTDIR/widgets-1.png ... -6.png
// (the sixth: a PALETTED8 picture, drawn in the framework's four passes).
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "CheckOption.h"
#include "ChipDraw.h"
#include "Clock.h"
#include "ColorPanel.h"
#include "DialKnob.h"
#include "DialSet.h"
#include "Dot.h"
#include "FixedLayout.h"
#include "FrameLoop.h"
#include "Gauge.h"
#include "GfxContext.h"
#include "GpuAlloc.h"
#include "GradientBox.h"
#include "Hal.h"
#include "Image.h"
#include "ImageButton.h"
#include "IntDisplay.h"
#include "Label.h"
#include "LabelButton.h"
#include "Line.h"
#include "NumberDisplay.h"
#include "OptionButton.h"
#include "PngWriter.h"
#include "ProgressBar.h"
#include "RaisedBox.h"
#include "RaisedDot.h"
#include "RingGauge.h"
#include "RotatedImage.h"
#include "RoundRect.h"
#include "ScrollBar.h"
#include "ScrollList.h"
#include "ScrollPanel.h"
#include "ScrollView.h"
#include "SimRig.h"
#include "SunkenBox.h"
#include "SunkenDot.h"
#include "ZoomImage.h"

namespace {

// Sizes the screen array and bounds both loops in main. Screen numbers in the code run from 0 to
// 5, while the file names add one, so screen 5 becomes widgets-6.png.
constexpr int kScreens = 6;

// Holds all the widgets and the roots they hang from in one static object, so the pointers made
// when Build attaches them stay valid for the whole run.
struct Gallery {
    FixedLayout screens[kScreens];
    // Index of the screen that Update and Render work on. main sets it before it steps the frames
    // of that screen.
    int shown;
    // Screen 1: simple drawing kinds
    RaisedBox raisedBox;
    SunkenBox sunkenBox;
    Line line;
    RoundRect roundRect;
    Dot dot;
    RaisedDot raisedDot;
    SunkenDot sunkenDot;
    GradientBox gradientBox;
    // Screen 2: control kinds
    ProgressBar progress;
    Gauge gauge;
    Clock clock;
    ScrollBar scrollBar;
    IntDisplay intDisplay;
    NumberDisplay numberDisplay;
    OptionButton option;
    CheckOption check;
    LabelButton labelButton;
    // Screen 3: composite kinds
    ScrollPanel scrollPanel;
    GradientBox scrolledContent;
    ImageButton imageButton;
    RotatedImage rotated;
    DialKnob knob;
    // Screen 4: scrolling and zooming composites
    ScrollView scrollView;
    Label viewRows[6];
    ScrollList scrollList;
    ZoomImage zoomImage;
    RingGauge ringGauge;
    // Screen 5: dials and rings
    DialSet dialSet;
    RingGauge smallRings[2];
    // Screen 6: a paletted picture, natural size and stretched
    Image paletted;
    Image palettedLarge;
    // Build takes one label per row of kCaptions, 13 at present, without checking the bound, so
    // this array must grow before the table passes 14 rows.
    Label captions[14];
};

// Names of the kinds under them, screen by screen.
struct Caption {
    // Counted from 0 like the argument of Place: 2 is the screen written to widgets-3.png.
    int screen;
    const char* text;
    int x, y;
};
const Caption kCaptions[] = {
    {2, "ScrollPanel", 10, 125},   {2, "ImageButton", 180, 78}, {2, "RotatedImage", 250, 78},
    {2, "DialKnob", 195, 222},     {3, "ScrollView", 10, 114},  {3, "ScrollList", 170, 114},
    {3, "ZoomImage", 10, 222},     {3, "RingGauge", 200, 222},  {4, "DialSet", 10, 128},
    {4, "RingGauge", 10, 222},     {4, "RingGauge", 120, 222},  {5, "PALETTED8", 10, 82},
    {5, "PALETTED8 x2", 130, 142},
};

const char* const kViewRows[6] = {"Antenna",  "Battery",   "Carrier",
                                  "Datalink", "Ephemeris", "Firmware"};

Gallery g_gallery;
// Both bitmap records are filled by main before the frame loop begins. They are globals because
// the bitmap functions below hand out pointers to them.
BitmapInfo g_picture;
BitmapInfo g_paletted;

// Turns a widget on, sets its box relative to the screen and attaches it there. Build runs the
// kind's Init first; the flag is then added with OR, so flags already set are kept. The screen
// number is not checked and must be below kScreens, and the box must fit 16-bit signed numbers.
void Place(Widget* w, int screen, int x, int y, int width, int height) {
    w->flags |= kWidgetActive;
    w->localX = static_cast<int16_t>(x);
    w->localY = static_cast<int16_t>(y);
    w->localWidth = static_cast<int16_t>(width);
    w->localHeight = static_cast<int16_t>(height);
    Widget_AttachLast(w, &g_gallery.screens[screen].base);
}

// A small two-colour arrow picture (ARGB1555), so that turns are visible.
std::string WritePicture(const std::string& dir) {
    std::string path = dir + "/gallery-picture.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The empty string stands for failure; main tests for it before using the path.
    if (!f) return "";
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) {
            // Distance from the middle line, mirrored: rows 11 and 12 both give 0, rows 0 and 23
            // both give 11.
            int dy = y < 12 ? 11 - y : y - 12;
            // The head narrows away from the middle. With dy 0 it covers x 30 to 47; with dy 11
            // the integer division gives 33 / 2 = 16, which leaves 2 columns, x 30 and 31.
            bool head = x >= 30 && x - 30 < 18 - dy * 3 / 2;
            bool shaft = x < 30 && dy < 4;
            // The top bit of ARGB1555 is alpha, so both colours, orange and cyan, are opaque and
            // the 0x0000 background is transparent.
            uint16_t px = head ? 0xFE00 : (shaft ? 0x83FF : 0x0000);
            // Low byte first, whatever the byte order of the host: 0xFE00 is written as 00 FE. The
            // whole file is 48 * 24 * 2 = 2304 bytes.
            std::fputc(px & 0xFF, f);
            std::fputc(px >> 8, f);
        }
    std::fclose(f);
    return path;
}

// Bitmap function shared by the image button, the rotated image and the zoom image. It ignores its
// argument, so all three draw from the same record.
BitmapCell Picture(void*) {
    return BitmapCell{&g_picture, 0};
}

// The index file, the record set up in main and the boxes in Build all use these two numbers,
// which keeps file size, stride and layout in step.
constexpr int kPalettedWidth = 96, kPalettedHeight = 64;

// A PALETTED8 picture: rings of twelve opaque colours around the centre,
// entry 255 (transparent) in the corners, so that the page shows through.
// Writes the index file and the palette (b g r a per entry); false on error.
bool WritePaletted(const std::string& indexPath, const std::string& palettePath) {
    std::FILE* f = std::fopen(indexPath.c_str(), "wb");
    if (!f) return false;
    for (int y = 0; y < kPalettedHeight; ++y)
        for (int x = 0; x < kPalettedWidth; ++x) {
            // Doubled coordinates put the centre between the middle pixels: x 47 gives -1 and x 48
            // gives 1, so the rings are symmetric without fractions.
            const int dx = 2 * x - kPalettedWidth + 1, dy = 2 * y - kPalettedHeight + 1;
            // The root is cut to an integer before the division, and a ring is 9 doubled units, or
            // 4.5 pixels, wide. The corner has dx -95 and dy -63, distance 113, ring 12, and so
            // becomes 255; the middle of the top edge has distance 63 and falls in ring 7.
            const int ring = static_cast<int>(std::sqrt(double(dx * dx + dy * dy))) / 9;
            std::fputc(ring < 12 ? ring : 255, f);
        }
    std::fclose(f);
    static const uint32_t kColours[12] = {0xFFFFFF, 0xFFE040, 0xFFA020, 0xF05020,
                                          0xD02060, 0x9030A0, 0x4040D0, 0x2080F0,
                                          0x20C0C0, 0x30B050, 0x90D030, 0x806040};
    f = std::fopen(palettePath.c_str(), "wb");
    if (!f) return false;
    for (int i = 0; i < 256; ++i) {
        // Entries 12 to 255 become zero, alpha included, which is what makes index 255
        // transparent.
        const uint32_t argb = i < 12 ? 0xFF000000u | kColours[i] : 0;
        // Shifting by 0, 8, 16 and 24 writes blue first and alpha last: entry 1, 0xFFFFE040,
        // becomes 40 E0 FF FF. All 256 entries are written, 1024 bytes.
        for (int k = 0; k < 4; ++k)
            std::fputc(static_cast<int>(argb >> (8 * k) & 0xFF), f);
    }
    std::fclose(f);
    return true;
}

BitmapCell Paletted(void*) {
    return BitmapCell{&g_paletted, 0};
}

// Entry point that sets up all six screens at once. The roots come first because Place attaches to
// them, and starting comes last, when each tree is complete. The argument is unused; the functions
// here reach the gallery through the global.
void Build(void*) {
    Gallery& G = g_gallery;
    for (FixedLayout& s : G.screens) {
        FixedLayout_Init(&s);
        // Plain assignment, not OR: it replaces the flags, so the active state is set later, in
        // the last loop.
        s.base.flags = kWidgetRoot;
        Widget_SetGlobalRect(&s.base, 0, 0, 320, 240);
    }
    RaisedBox_Init(&G.raisedBox);
    Place(&G.raisedBox.base, 0, 10, 10, 90, 60);
    // Many properties are functions rather than values. The lambdas capture nothing, so they
    // convert to plain function pointers; data for one has to come through its argument, as the
    // label texts below do.
    G.raisedBox.radius = [](void*) { return 8; };
    G.raisedBox.colour = [](void*) -> uint32_t { return 0xFF4A6FA5; };
    SunkenBox_Init(&G.sunkenBox);
    Place(&G.sunkenBox.base, 0, 115, 10, 90, 60);
    G.sunkenBox.radius = [](void*) { return 8; };
    G.sunkenBox.colour = [](void*) -> uint32_t { return 0xFF4A6FA5; };
    Line_Init(&G.line);
    Place(&G.line.base, 0, 225, 15, 80, 50);
    RoundRect_Init(&G.roundRect);
    Place(&G.roundRect.base, 0, 10, 90, 90, 60);
    G.roundRect.radius = [](void*) { return 12; };
    G.roundRect.colour = [](void*) -> uint32_t { return 0xFFE0B040; };
    Dot_Init(&G.dot);
    Place(&G.dot.base, 0, 125, 90, 60, 60);
    RaisedDot_Init(&G.raisedDot);
    Place(&G.raisedDot.base, 0, 235, 90, 60, 60);
    G.raisedDot.colour = [](void*) -> uint32_t { return 0xFF5A9A5A; };
    SunkenDot_Init(&G.sunkenDot);
    Place(&G.sunkenDot.base, 0, 235, 165, 60, 60);
    G.sunkenDot.colour = [](void*) -> uint32_t { return 0xFF5A9A5A; };
    GradientBox_Init(&G.gradientBox);
    Place(&G.gradientBox.base, 0, 10, 170, 200, 60);

    ProgressBar_Init(&G.progress);
    Place(&G.progress.base, 1, 10, 12, 180, 14);
    G.progress.value = [](void*) { return 130; }; // shown full: clamped to the range
    Gauge_Init(&G.gauge);
    Place(&G.gauge.base, 1, 200, 8, 110, 140); // squared by its update
    G.gauge.value = [](void*) { return 62; };
    Clock_Init(&G.clock);
    Place(&G.clock.base, 1, 10, 40, 80, 80);
    G.clock.hours = [](void*) { return 10; };
    G.clock.minutes = [](void*) { return 9; };
    G.clock.seconds = [](void*) { return 36; };
    ScrollBar_Init(&G.scrollBar);
    Place(&G.scrollBar.base, 1, 10, 130, 180, 14);
    G.scrollBar.value = [](void*) { return 40; };
    IntDisplay_Init(&G.intDisplay);
    Place(&G.intDisplay.base, 1, 95, 40, 95, 30);
    G.intDisplay.value = [](void*) -> int32_t { return 0x2F7; };
    G.intDisplay.hexadecimal = [](void*) { return 1; };
    G.intDisplay.digits = [](void*) { return 4; };
    NumberDisplay_Init(&G.numberDisplay);
    Place(&G.numberDisplay.base, 1, 95, 80, 95, 30);
    G.numberDisplay.value = [](void*) { return -3.75; };
    G.numberDisplay.width = [](void*) { return 7; };
    G.numberDisplay.zeroPad = [](void*) { return 1; };
    OptionButton_Init(&G.option);
    Place(&G.option.base, 1, 10, 160, 20, 20);
    G.option.selected = [](void*) { return 1; };
    CheckOption_Init(&G.check);
    Place(&G.check.base, 1, 10, 200, 20, 20);
    G.check.selected = [](void*) { return 1; };
    G.check.caption = [](void*) { return "Checked"; };
    LabelButton_Init(&G.labelButton);
    Place(&G.labelButton.base, 1, 180, 180, 130, 40);

    ScrollPanel_Init(&G.scrollPanel);
    Place(&G.scrollPanel.base, 2, 10, 10, 150, 110);
    GradientBox_Init(&G.scrolledContent); // 400 x 300 inside a 140 x 100 view
    // Place would attach this box to a screen, but it belongs inside the panel, so the flag and
    // the attachment are done by hand.
    G.scrolledContent.base.flags |= kWidgetActive;
    Widget_AttachFirst(&G.scrolledContent.base, &G.scrollPanel.base);
    // Content of 400 x 300 in a view of 140 x 100 leaves 260 x 200 to scroll, so 30 and 50 both
    // lie within range.
    G.scrollPanel.view.scrollX = 30;
    G.scrollPanel.view.scrollY = 50;
    ImageButton_Init(&G.imageButton);
    Place(&G.imageButton.base, 2, 180, 10, 64, 64);
    G.imageButton.image.bitmap = Picture;
    RotatedImage_Init(&G.rotated);
    Place(&G.rotated.base, 2, 250, 10, 64, 64);
    G.rotated.bitmap = Picture;
    G.rotated.angle = [](void*) -> int32_t { return 300; };
    DialKnob_Init(&G.knob);
    Place(&G.knob.base, 2, 195, 130, 90, 90);
    G.knob.angle = 30 * 1024;

    ScrollView_Init(&G.scrollView);
    Place(&G.scrollView.base, 3, 10, 10, 145, 100);
    for (int i = 0; i < 6; ++i) {
        Label_Init(&G.viewRows[i]);
        // The text function receives the owner as its argument, so one lambda serves all six rows.
        // The cast only drops const; the string is read and not written.
        G.viewRows[i].base.owner = const_cast<char*>(kViewRows[i]);
        G.viewRows[i].text = [](void* o) -> const char* { return static_cast<char*>(o); };
        G.viewRows[i].base.flags |= kWidgetActive;
        Widget_AttachFirst(&G.viewRows[i].base, &G.scrollView.base);
    }
    ScrollList_Init(&G.scrollList);
    Place(&G.scrollList.base, 3, 170, 10, 140, 100);
    G.scrollList.count = [](void*) -> int32_t { return 24; };
    G.scrollList.text = [](void*, int32_t row) -> const char* {
        // Static so that the returned pointer outlives the call. Each call overwrites it, so a
        // row's text must be used before the next is asked for. Row 0 gives "Station 01" and row
        // 23 "Station 24".
        static char text[24];
        std::snprintf(text, sizeof text, "Station %02d", static_cast<int>(row + 1));
        return text;
    };
    G.scrollList.rowHeight = [](void*) { return 26; };
    // With rows 26 high, offset 40 lies 14 into row 1 (26 to 51), so the list is shown starting in
    // the middle of a row.
    G.scrollList.scrollY = 40;
    G.scrollList.selected = 3;
    ZoomImage_Init(&G.zoomImage);
    Place(&G.zoomImage.base, 3, 10, 125, 150, 95);
    G.zoomImage.picture.bitmap = Picture;
    ZoomImage_SetZoom(&G.zoomImage, 150); // cut at the sides, the slider a sixth up
    RingGauge_Init(&G.ringGauge);
    Place(&G.ringGauge.base, 3, 195, 122, 95, 95);
    G.ringGauge.value = [](void*) -> int32_t { return 68; };

    DialSet_Init(&G.dialSet);
    Place(&G.dialSet.base, 4, 10, 5, 300, 120);
    DialSet_SetValue(&G.dialSet, 0, 2);
    DialSet_SetValue(&G.dialSet, 1, 7);
    DialSet_SetValue(&G.dialSet, 2, 11);
    for (int i = 0; i < 2; ++i) {
        RingGauge_Init(&G.smallRings[i]);
        // Gives x 15 and 125, each 5 to the right of its caption at 10 and 120.
        Place(&G.smallRings[i].base, 4, 15 + 110 * i, 140, 80, 80);
    }
    G.smallRings[0].value = [](void*) -> int32_t { return 35; };
    G.smallRings[0].thickness = [](void*) { return 6; };
    G.smallRings[0].font = [](void*) { return 27; };
    G.smallRings[1].value = [](void*) -> int32_t { return 9; };
    G.smallRings[1].range = [](void*) -> int32_t { return 12; };
    G.smallRings[1].thickness = [](void*) { return 18; };

    Image_Init(&G.paletted);
    Place(&G.paletted.base, 5, 10, 10, kPalettedWidth, kPalettedHeight);
    G.paletted.bitmap = Paletted;
    Image_Init(&G.palettedLarge);
    // Twice the picture each way, 192 x 128. Starting at 125 the box ends at 317, just inside the
    // 320 wide screen.
    Place(&G.palettedLarge.base, 5, 125, 10, 2 * kPalettedWidth, 2 * kPalettedHeight);
    G.palettedLarge.bitmap = Paletted;
    G.palettedLarge.scaling = 3; // stretched to the box
    G.palettedLarge.autoSize = 0;

    int n = 0;
    for (const Caption& c : kCaptions) {
        Label& label = G.captions[n++];
        Label_Init(&label);
        label.font = [](void*) { return 20; };
        label.base.owner = const_cast<char*>(c.text);
        label.text = [](void* o) -> const char* { return static_cast<char*>(o); };
        Place(&label.base, c.screen, c.x, c.y, 120, 14);
    }
    // All screens are activated and started here, so main can move on by changing the shown index
    // alone.
    for (FixedLayout& s : G.screens) {
        Widget_SetActive(&s.base, true);
        Widget_Start(&s.base);
    }
}

void Update(void*) {
    Widget_Update(&g_gallery.screens[g_gallery.shown].base);
}
void Render(void*) {
    Widget_Render(&g_gallery.screens[g_gallery.shown].base);
}
// Fills the last slot of the entry points; the gallery has no work between frames.
void Idle(void*) {}

} // namespace

// Returns 2 for wrong usage and 1 when a file cannot be written, otherwise 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget-gallery OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    ::mkdir(dir.c_str(), 0777);
    // The result of mkdir is not looked at, since the directory may already exist; one that cannot
    // be used shows up when the files are opened.
    std::string picture = WritePicture(dir);
    // These strings must stay alive and unchanged while frames are drawn, because the bitmap
    // records hold their c_str pointers.
    const std::string palettedIndex = dir + "/gallery-paletted.bin";
    const std::string palettedPalette = dir + "/gallery-paletted.pal";
    if (picture.empty() || !WritePaletted(palettedIndex, palettedPalette)) {
        std::fprintf(stderr, "widget-gallery: cannot write into %s\n", dir.c_str());
        return 1;
    }
    g_picture = Bitmap_Argb1555(48, 24, picture.c_str());
    // Copying the first record carries over the fields not set below. Indices take one byte per
    // pixel, so the stride equals the width and the size is 96 * 64 = 6144.
    g_paletted = g_picture;
    g_paletted.width = kPalettedWidth;
    g_paletted.height = kPalettedHeight;
    g_paletted.stride = kPalettedWidth;
    g_paletted.format = BITMAP_PALETTED8;
    g_paletted.size = kPalettedWidth * kPalettedHeight;
    g_paletted.file = palettedIndex.c_str();
    g_paletted.paletteFile = palettedPalette.c_str();

    ChipOptions options;
    options.startActive = true;
    options.logFrames = false;
    SimRig rig(options);
    HalContext hal;
    Hal_Init(&hal);
    Gfx_SetHal(&hal);
    // The framework reports loads and bindings on standard output; keep the
    // gallery's own output to the files it wrote.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, so that it can be put back after the
    // stream is redirected. The flush before it keeps earlier text out of /dev/null.
    int saved = ::dup(1);
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    Graphics_Startup(&hal);
    AppEntryPoints app{&g_gallery, Build, Update, Render, Idle};
    FrameLoop_Begin(&app);
    int status = 0;
    for (int screen = 0; screen < kScreens; ++screen) {
        g_gallery.shown = screen;
        // Three frames: the first places what the kinds sized in their
        // update, the second what their contents sized.
        FrameLoop_Step();
        FrameLoop_Step();
        FrameLoop_Step();
        std::string path = dir + "/widgets-" + std::to_string(screen + 1) + ".png";
        // A failed image only sets the exit status; the remaining screens are still drawn and the
        // picture files are still removed.
        if (!simrender::Png_WriteFrame(ChipDraw_LastFrame(rig.chip), path.c_str())) status = 1;
    }
    // Sends what is still buffered to /dev/null. Without this flush the framework's reports would
    // come out after descriptor 1 is restored.
    std::fflush(stdout);
    if (quiet) ::dup2(saved, 1);
    ::close(saved);
    // Removed only after the last frame, since a screen shown late may still need its picture
    // file.
    std::remove(picture.c_str());
    std::remove(palettedIndex.c_str());
    std::remove(palettedPalette.c_str());
    for (int screen = 0; screen < kScreens; ++screen)
        std::printf("%s/widgets-%d.png\n", dir.c_str(), screen + 1);
    // hal is local to main, so the graphics layer is made to let go of it before it goes out of
    // scope.
    Gfx_SetHal(nullptr);
    return status;
}
