// The thirty pages with their real bitmaps on a slow co-processor, and frames
// longer than the ring through the frame loop in both modes: every command,
// burst and bitmap upload waits for ring space, nothing unread is
// overwritten, and each picture is exactly the one the immediate
// co-processor shows.
#include <limits.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Clock.h"
#include "FixedLayout.h"
#include "Gauge.h"
#include "GradientBox.h"
#include "Image.h"
#include "NavigationState.h"
#include "ProgressBar.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"
#include "Screens.h"

namespace {

// The build writes the page bitmaps into assets/pages of the build tree, two
// levels above this test program.
std::string AssetDir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    std::string path(exe, size_t(n));
    for (int up = 0; up < 3; ++up)
        path = path.substr(0, path.rfind('/'));
    return path + "/assets/pages";
}

class SlowPages : public PageFixture {
  protected:
    void Configure(ChipOptions& options) override {
        options.coprocessorBusBytesPerWord = busBytesPerWord;
        options.coprocessorCommandWords = commandWords;
    }
    void SetUp() override {
        PageFixture::SetUp();
        const std::string dir = AssetDir();
        if (access((dir + "/splash_01.bin").c_str(), R_OK) != 0)
            GTEST_SKIP() << "no page bitmaps in " << dir << " (build the page-bitmaps target)";
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        saved = cwd;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        if (!saved.empty()) {
            EXPECT_EQ(chdir(saved.c_str()), 0);
        }
        PageFixture::TearDown();
    }
    // A fresh chip (and graphics memory) at the given speed.
    void Restart(uint32_t bytesPerWord, uint32_t words) {
        PageFixture::TearDown();
        busBytesPerWord = bytesPerWord;
        commandWords = words;
        PageFixture::SetUp();
    }

    // Every page of the set, refreshed from the start values, one frame each;
    // the pixels of all of them.
    std::vector<uint8_t> RenderAll() {
        AppObject app{};
        for (int slot = 1; slot <= kScreenSlotCount; ++slot)
            app.pages[slot] = &Build(kScreenSet[slot].create)->root;
        NavigationState nav{};
        Screens_Refresh(&app, state, nav);
        std::vector<uint8_t> pixels;
        for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
            const simrender::Frame& f =
                RenderFrame({Page_Of(app.pages[slot])}, kScreenSet[slot].name, 0);
            pixels.insert(pixels.end(), f.rgba, f.rgba + sizeof f.rgba);
        }
        for (Page* page : builtPages)
            Page_Destroy(page);
        builtPages.clear();
        return pixels;
    }

    uint32_t busBytesPerWord = 0, commandWords = 0;
    std::string saved;
};

TEST_F(SlowPages, EveryPageShowsTheSamePictureOnASlowCoprocessor) {
    const std::vector<uint8_t> reference = RenderAll();
    ASSERT_EQ(chip->RingOverruns(), 0u);
    int lit = 0;
    for (size_t i = 0; i < reference.size(); i += 4)
        lit += reference[i] != 0 || reference[i + 1] != 0 || reference[i + 2] != 0;
    ASSERT_GT(lit, kScreenSlotCount * 2000) << "the pages show something";
    // Forty bus bytes per word of work and eight more words per command.
    Restart(40, 8);
    const std::vector<uint8_t> slow = RenderAll();
    EXPECT_EQ(chip->RingOverruns(), 0u);
    EXPECT_FALSE(chip->CoprocessorFaulted());
    EXPECT_GE(chip->RingBacklogPeak(), 1500u) << "work really queued";
    ASSERT_EQ(slow.size(), reference.size());
    int differing = 0;
    for (size_t i = 0; i < slow.size(); i += 4)
        differing += std::memcmp(&slow[i], &reference[i], 3) != 0;
    EXPECT_EQ(differing, 0);
}

// A screen of widgets whose commands make the co-processor work (gradient,
// gauge, clock, progress bar, text) run through the frame loop itself; 72
// rows of labels, each drawn twice, make the frame longer than the ring, and
// a compressed picture after them is loaded in the first frame, so that its
// CMD_INFLATE follows more than a ring of the frame's words.
constexpr int kColumnLabels = 144;
struct LoopScreen {
    FixedLayout root;
    GradientBox gradient;
    Gauge gauge;
    Clock clock;
    ProgressBar progress;
    Label label;
    Label column[kColumnLabels];
    Image icon;
    BitmapInfo iconInfo;
};
LoopScreen g_screen;
std::string g_iconPath;
char g_columnText[kColumnLabels][48];

// A 40 x 40 ARGB1555 picture, zlib-compressed like the page bitmaps.
std::string WriteIcon() {
    std::vector<uint8_t> pixels(40 * 40 * 2);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint16_t argb = uint16_t(0x8000 | (x * 31 / 39) << 10 | (y * 31 / 39) << 5 | 9);
            pixels[size_t(y * 40 + x) * 2] = uint8_t(argb);
            pixels[size_t(y * 40 + x) * 2 + 1] = uint8_t(argb >> 8);
        }
    }
    uLongf length = compressBound(pixels.size());
    std::vector<uint8_t> packed(length);
    compress2(packed.data(), &length, pixels.data(), pixels.size(), 9);
    const std::string path =
        ::testing::TempDir() + "slow_loop_icon_" + std::to_string(getpid()) + ".bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(length));
    return path;
}

void Place(Widget* w, int x, int y, int width, int height) {
    w->flags |= kWidgetActive;
    w->localX = int16_t(x);
    w->localY = int16_t(y);
    w->localWidth = int16_t(width);
    w->localHeight = int16_t(height);
    Widget_AttachLast(w, &g_screen.root.base);
}

void BuildScreen(void*) {
    LoopScreen& s = g_screen;
    FixedLayout_Init(&s.root);
    s.root.base.flags = kWidgetRoot;
    Widget_SetGlobalRect(&s.root.base, 0, 0, 320, 240);
    GradientBox_Init(&s.gradient);
    Place(&s.gradient.base, 0, 0, 320, 240);
    Gauge_Init(&s.gauge);
    Place(&s.gauge.base, 10, 10, 120, 120);
    s.gauge.value = [](void*) { return 40; };
    Clock_Init(&s.clock);
    Place(&s.clock.base, 180, 10, 120, 120);
    ProgressBar_Init(&s.progress);
    Place(&s.progress.base, 10, 150, 300, 20);
    s.progress.value = [](void*) { return 70; };
    Label_Init(&s.label);
    Place(&s.label.base, 10, 190, 300, 30);
    s.label.text = [](void*) -> const char* { return "Slow co-processor, same picture"; };
    for (int i = 0; i < kColumnLabels; ++i) {
        const int row = i % (kColumnLabels / 2);
        std::snprintf(g_columnText[i], sizeof g_columnText[i], "row %02d of the long frame", row);
        Label_Init(&s.column[i]);
        s.column[i].base.owner = g_columnText[i];
        s.column[i].text = [](void* o) -> const char* { return static_cast<const char*>(o); };
        s.column[i].font = [](void*) { return 20; };
        Place(&s.column[i].base, 8 + (row % 3) * 104, (row / 3) * 10, 104, 10);
    }
    s.iconInfo = Bitmap_Argb1555(40, 40, g_iconPath.c_str());
    s.iconInfo.compressed = 1;
    Image_Init(&s.icon);
    s.icon.base.owner = &s;
    s.icon.bitmap = [](void* o) { return BitmapCell{&static_cast<LoopScreen*>(o)->iconInfo, 0}; };
    Place(&s.icon.base, 270, 190, 40, 40);
    Widget_SetActive(&s.root.base, true);
    Widget_Start(&s.root.base);
}
void UpdateScreen(void*) {
    Widget_Update(&g_screen.root.base);
}
void RenderScreen(void*) {
    Widget_Render(&g_screen.root.base);
}
void IdleScreen(void*) {}

struct LoopRun {
    std::vector<uint8_t> pixels; // the picture shown last
    uint64_t overruns = 0;
    uint32_t peak = 0;
    uint32_t inflates = 0;
};

// Three frames through FrameLoop_Step in `mode` on a chip of the given speed.
LoopRun RunLoop(FrameMode mode, uint32_t busBytesPerWord) {
    ChipOptions options;
    options.startActive = true;
    options.coprocessorBusBytesPerWord = busBytesPerWord;
    options.coprocessorCommandWords = busBytesPerWord ? 16 : 0;
    SimRig rig(options);
    HalContext hal;
    Hal_Init(&hal);
    Ui_ResetForTest();
    FrameLoop_ResetForTest();
    FrameLoop_SetMode(mode);
    Gfx_SetHal(&hal);
    testing::internal::CaptureStdout();
    Graphics_Startup(&hal);
    AppEntryPoints app{&g_screen, BuildScreen, UpdateScreen, RenderScreen, IdleScreen};
    FrameLoop_Begin(&app);
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    testing::internal::GetCapturedStdout();
    const simrender::Frame& f = ChipDraw_LastFrame(rig.chip);
    LoopRun run;
    run.pixels.assign(f.rgba, f.rgba + sizeof f.rgba);
    run.overruns = rig.chip.RingOverruns();
    run.peak = rig.chip.RingBacklogPeak();
    for (const FrameRecord& frame : rig.chip.Frames())
        run.inflates += uint32_t(frame.Commands(CMD_INFLATE).size());
    Widget_End(&g_screen.root.base);
    Ui_ResetForTest();
    FrameLoop_ResetForTest();
    Gfx_SetHal(nullptr);
    return run;
}

// Both frame modes: the economy loop sends its frame in bursts and flushes
// the words collected so far ahead of the picture's upload; the every-frame
// loop writes every command in its own frame.  Either way the writers wait
// for ring space, and the picture is the immediate co-processor's.
TEST(SlowFrameLoop, WholeFramesWaitForTheCoprocessorAndShowTheSamePicture) {
    g_iconPath = WriteIcon();
    std::vector<uint8_t> economyPicture;
    for (FrameMode mode : {kFrameEconomy, kFrameEveryFrame}) {
        SCOPED_TRACE(mode == kFrameEconomy ? "economy" : "every frame");
        const LoopRun reference = RunLoop(mode, 0);
        EXPECT_EQ(reference.overruns, 0u);
        EXPECT_EQ(reference.inflates, 1u) << "the picture is loaded once";
        if (mode == kFrameEconomy) {
            economyPicture = reference.pixels;
        } else {
            EXPECT_EQ(reference.pixels, economyPicture) << "both modes show the same picture";
        }
        if (const char* dir = std::getenv("MARLUNE_TEST_PICTURES"); dir && mode == kFrameEconomy) {
            simrender::Frame picture{};
            std::memcpy(picture.rgba, reference.pixels.data(), sizeof picture.rgba);
            simrender::Png_WriteFrame(picture, (std::string(dir) + "/slow-frame-loop.png").c_str());
        }
        for (uint32_t speed : {12u, 60u}) {
            SCOPED_TRACE(speed);
            const LoopRun slow = RunLoop(mode, speed);
            EXPECT_EQ(slow.overruns, 0u);
            EXPECT_GE(slow.peak, 4000u) << "the ring really filled";
            EXPECT_EQ(slow.inflates, 1u);
            int differing = 0;
            for (size_t i = 0; i < slow.pixels.size(); i += 4)
                differing += std::memcmp(&slow.pixels[i], &reference.pixels[i], 3) != 0;
            EXPECT_EQ(differing, 0);
        }
    }
    std::remove(g_iconPath.c_str());
}

} // namespace
