// The thirty pages with their real bitmaps on a slow co-processor: every
// bitmap upload waits for ring space, every frame drains before the next,
// nothing unread is overwritten, and each page shows exactly the picture it
// shows on the immediate co-processor.
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Clock.h"
#include "FixedLayout.h"
#include "Gauge.h"
#include "GradientBox.h"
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
// gauge, clock, progress bar, text) run through the frame loop itself.
struct LoopScreen {
    FixedLayout root;
    GradientBox gradient;
    Gauge gauge;
    Clock clock;
    ProgressBar progress;
    Label label;
};
LoopScreen g_screen;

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

// Three frames through FrameLoop_Step on a chip of the given speed; the
// picture shown last.
std::vector<uint8_t> RunLoop(uint32_t busBytesPerWord, uint64_t* overruns, uint32_t* peak) {
    ChipOptions options;
    options.startActive = true;
    options.coprocessorBusBytesPerWord = busBytesPerWord;
    options.coprocessorCommandWords = busBytesPerWord ? 16 : 0;
    SimRig rig(options);
    HalContext hal;
    Hal_Init(&hal);
    Ui_ResetForTest();
    FrameLoop_ResetForTest();
    Gfx_SetHal(&hal);
    testing::internal::CaptureStdout();
    Graphics_Startup(&hal);
    AppEntryPoints app{&g_screen, BuildScreen, UpdateScreen, RenderScreen, IdleScreen};
    FrameLoop_Begin(&app);
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    testing::internal::GetCapturedStdout();
    const simrender::Frame& f = ChipDraw_LastFrame(rig.chip);
    *overruns = rig.chip.RingOverruns();
    *peak = rig.chip.RingBacklogPeak();
    Widget_End(&g_screen.root.base);
    Ui_ResetForTest();
    FrameLoop_ResetForTest();
    Gfx_SetHal(nullptr);
    return std::vector<uint8_t>(f.rgba, f.rgba + sizeof f.rgba);
}

TEST(SlowFrameLoop, WholeFramesWaitForTheCoprocessorAndShowTheSamePicture) {
    uint64_t overruns = 0;
    uint32_t peak = 0;
    const std::vector<uint8_t> reference = RunLoop(0, &overruns, &peak);
    EXPECT_EQ(overruns, 0u);
    if (const char* dir = std::getenv("MARLUNE_TEST_PICTURES")) {
        simrender::Frame picture{};
        std::memcpy(picture.rgba, reference.data(), sizeof picture.rgba);
        simrender::Png_WriteFrame(picture, (std::string(dir) + "/slow-frame-loop.png").c_str());
    }
    for (uint32_t speed : {12u, 60u}) {
        SCOPED_TRACE(speed);
        const std::vector<uint8_t> slow = RunLoop(speed, &overruns, &peak);
        EXPECT_EQ(overruns, 0u);
        EXPECT_GT(peak, 100u) << "the frame queued up";
        int differing = 0;
        for (size_t i = 0; i < slow.size(); i += 4)
            differing += std::memcmp(&slow[i], &reference[i], 3) != 0;
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
