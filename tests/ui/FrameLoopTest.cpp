/*
 * Runs the frame loop against the chip model and checks what reaches the chip, in which order the
 * application's callbacks run, and how faults, timers, touch and sleep fit in. Most tests hand the
 * loop either a small test page or a Probe that records its calls and draws one colour word, then
 * step it and read the swapped frames back. FrameLoopTest sends each frame. EconomyLoopTest
 * selects the mode that holds unchanged frames back, and also looks at the raw bus traffic. Time
 * comes from a virtual clock that the tests advance or watch, so the expected times are exact.
 */
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ChipFixture.h"
#include "CmdBuffer.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "PlatformWake.h"
#include "PushButton.h"
#include "SimClock.h"
#include "TestPage.h"
#include "Theme.h"
#include "Timer.h"
#include "TouchRegisters.h"
#include "UiReset.h"
#include "Widget.h"

namespace {

// A set whose background differs from the default's.
const Theme kPaleTheme = {0xEBEBEB, 0xFFFFFF, 0x000000, 0xFAFAFA, 0x717171, 0x2277C7};

class FrameLoopTest : public ChipFixture {
  protected:
    void SetUp() override {
        ChipFixture::SetUp();
        // The frame cycle as first built; EconomyLoopTest below covers the default.
        FrameLoop_SetMode(kFrameEveryFrame);
        testing::internal::CaptureStdout();
        Graphics_Startup(&hal);
        startupOutput = testing::internal::GetCapturedStdout();
        iconPath = TestPage_WriteIcon(::testing::TempDir() + "frameloop_" +
                                      std::to_string(::getpid()) + "_");
        // Whatever startup logged is dropped, so that the first swapped frame is the first one a
        // test runs.
        chip->ClearLog();
    }
    void TearDown() override {
        std::remove(iconPath.c_str());
        ChipFixture::TearDown();
    }
    void ResetLayers() override { Ui_ResetForTest(); }
    // Frames the chip has swapped since the log was cleared.
    const std::deque<FrameRecord>& Swapped() const { return chip->Frames(); }

    std::string startupOutput;
    std::string iconPath;
    // The page is a member, so its widgets live as long as the test that runs them.
    TestPage page;
};

TEST_F(FrameLoopTest, StartupReadsRomFontHeights) {
    EXPECT_EQ(FontHeight(16), 8);
    EXPECT_EQ(FontHeight(28), 25);
    EXPECT_EQ(FontHeight(31), 49);
    EXPECT_EQ(FontHeight(34), 108);
    // ROM fonts start at 16, so 15 has no height and reads as 0.
    EXPECT_EQ(FontHeight(15), 0);
    EXPECT_EQ(GpuAlloc_Instance()->count, 1u);
    EXPECT_EQ(chip->Register(REG_TOUCH_ADC_MODE) & 0xFF, 1u);
}

TEST_F(FrameLoopTest, EveryFrameStartsClearsAndEndsTheSameWay) {
    AppEntryPoints app = TestPage_App(&page, iconPath);
    testing::internal::CaptureStdout();
    FrameLoop_Run(&app, 3);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Swapped().size(), 3u);
    for (const FrameRecord& f : Swapped()) {
        // Six entries are the four opening words and the two closing ones. With fewer, the indexes
        // below would overlap or leave the log.
        ASSERT_GE(f.entries.size(), 6u);
        EXPECT_EQ(f.entries[0].word, CMD_DLSTART);
        EXPECT_EQ(f.entries[1].word, dl::ClearColorRgb(0x212121));
        EXPECT_EQ(f.entries[2].word, dl::ClearTag(255));
        EXPECT_EQ(f.entries[3].word, dl::Clear(1, 1, 1));
        EXPECT_EQ(f.entries[f.entries.size() - 2].word, dl::Display());
        EXPECT_EQ(f.entries.back().word, CMD_SWAP);
        EXPECT_TRUE(f.swapped);
    }
    EXPECT_EQ(FrameLoop_FrameCounter(), 3u);
    EXPECT_EQ(FramePhase_Get(), FRAME_PHASE_IDLE);
}

TEST_F(FrameLoopTest, TestPageDrawsItsWidgetsAndBindsOnlyOnce) {
    AppEntryPoints app = TestPage_App(&page, iconPath);
    testing::internal::CaptureStdout();
    FrameLoop_Run(&app, 4);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(Swapped().size(), 4u);
    const FrameRecord& first = Swapped()[0];
    EXPECT_EQ(first.Commands(CMD_SETBITMAP).size(), 1u);
    EXPECT_EQ(first.Commands(CMD_INFLATE).size(), 1u);
    EXPECT_EQ(first.Commands(CMD_ROMFONT).size(), 3u) << "fonts 28, 27 and 26";
    // The first frame is allowed to load and bind. From the second on, any setup command would
    // mean that a handle was lost between frames.
    for (size_t i = 1; i < 4; ++i) {
        const FrameRecord& f = Swapped()[i];
        EXPECT_TRUE(f.Commands(CMD_SETBITMAP).empty()) << "frame " << i;
        EXPECT_TRUE(f.Commands(CMD_ROMFONT).empty()) << "frame " << i;
        EXPECT_TRUE(f.Commands(CMD_INFLATE).empty()) << "frame " << i;
        auto texts = f.Commands(CMD_TEXT);
        ASSERT_EQ(texts.size(), 3u);
        // Generated pages attach each widget first: the last attached draws first.
        EXPECT_EQ(texts[0]->text, "Fix: RTK");
        char expected[32];
        // The page's value grows by 1e-7 a frame, so frame 2 must show +47.0000002. That is
        // exactly 11 characters, the width in the format.
        std::snprintf(expected, sizeof expected, "%+011.7f", 47.0 + static_cast<double>(i) * 1e-7);
        EXPECT_EQ(texts[1]->text, expected);
        EXPECT_EQ(texts[2]->text, "Position");
    }
    EXPECT_NE(out.find("Allocated space for bitmap " + iconPath + "\n"), std::string::npos);
    // The search is repeated from one character past the first hit, so a second bind of font 28
    // anywhere in the output would be found.
    size_t font28 = out.find(", font 28\n");
    EXPECT_NE(font28, std::string::npos);
    EXPECT_EQ(out.find(", font 28\n", font28 + 1), std::string::npos) << "bound once";
    // The icon is drawn in the frame it is loaded, at its box, in one vertex.
    bool drawn = false;
    for (const CoLogEntry& e : Swapped()[3].entries) {
        // The two top bits 10 mark a VERTEX2II word, and its x lies in the nine bits from bit 21.
        // A match means a vertex at x = 270.
        if (e.isDisplayList && (e.word & 0xC0000000u) == 0x80000000u &&
            ((e.word >> 21) & 0x1FF) == 270)
            drawn = true;
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(page.title.base.localHeight, 25) << "label height follows ROM font 28";
}

TEST_F(FrameLoopTest, SteadyFramesAllocateNothing) {
    ChipOptions& options = chip->Options();
    // The frame log grows with each frame and would itself be counted as allocation.
    options.logFrames = false;
    AppEntryPoints app = TestPage_App(&page, iconPath);
    testing::internal::CaptureStdout();
    FrameLoop_Begin(&app);
    // The first frames load the icon, bind fonts and let buffers reach their size. Counting starts
    // only after them.
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    long before = AllocationCount();
    for (int i = 0; i < 20; ++i)
        FrameLoop_Step();
    long after = AllocationCount();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(after - before, 0);
    // 3 warm-up frames and 20 counted ones, so none was skipped while the count stood still.
    EXPECT_EQ(chip->SwapCount(), 23u);
}

// Records what the loop calls and in which phase; renders one colour word.
struct Probe {
    // Callback names, with the number of the phase they ran in added to update, render and idle.
    // "update2" is an update call in phase 2.
    std::vector<std::string> calls;
    bool requestBusy = false;
    Timer timer;
    int fired = 0;
    // Drawn as the only word of the page, so changing it is enough to make a frame differ from the
    // last.
    uint32_t colour = 0x102030;
    // Runs inside the update callback when set, which lets a test act in the middle of a frame.
    void (*duringUpdate)() = nullptr;
};
// The callbacks are lambdas without captures and ignore their argument, so they find the probe
// through this pointer. Only one probe can be in use at a time.
Probe* g_probe;

// Points g_probe at the given probe, which must stay alive for as long as the loop is stepped.
AppEntryPoints ProbeApp(Probe* probe) {
    g_probe = probe;
    return AppEntryPoints{
        probe, [](void*) { g_probe->calls.push_back("init"); },
        [](void*) {
            g_probe->calls.push_back("update" + std::to_string(FramePhase_Get()));
            if (g_probe->requestBusy) FrameLoop_RequestBusy();
            if (g_probe->duringUpdate) g_probe->duringUpdate();
        },
        [](void*) {
            g_probe->calls.push_back("render" + std::to_string(FramePhase_Get()));
            Gfx_EmitDl(dl::ColorRgb(g_probe->colour));
        },
        [](void*) { g_probe->calls.push_back("idle" + std::to_string(FramePhase_Get())); }};
}

TEST_F(FrameLoopTest, IdleRunsOnceBeforeUpdateWhenTheWaitDidNotIdle) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Run(&app, 2);
    // The co-processor is ready at once here, so the wait gives idle no chance to run, and the
    // loop calls it once before each update instead.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"init", "idle1", "update2", "render3", "idle1",
                                                     "update2", "render3"}));
}

class BusyCoprocessorTest : public FrameLoopTest {
  protected:
    // Keeps the model's co-processor busy for some polls, so that the loop really has to wait
    // after a frame.
    void Configure(ChipOptions& options) override { options.coprocessorBusyPolls = 3; }
};

TEST_F(BusyCoprocessorTest, IdleRunsDuringTheWaitInsteadOfBeforeUpdate) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Run(&app, 2);
    ASSERT_GE(probe.calls.size(), 5u);
    EXPECT_EQ(probe.calls[0], "init");
    EXPECT_EQ(probe.calls[1], "idle1");
    EXPECT_EQ(probe.calls[2], "update2");
    EXPECT_EQ(probe.calls[3], "render3");
    // The number of idle calls depends on the polling, so they are only counted and skipped. What
    // matters is that there is at least one and that update follows directly, without the extra
    // idle call of the test above.
    size_t waitIdles = 0, i = 4;
    while (i < probe.calls.size() && probe.calls[i] == "idle1")
        ++waitIdles, ++i;
    EXPECT_GE(waitIdles, 1u);
    ASSERT_LT(i, probe.calls.size());
    EXPECT_EQ(probe.calls[i], "update2") << "no extra idle before the next update";
}

TEST_F(FrameLoopTest, BusySpinnerShowsOnlyInFramesThatRequestIt) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    // The request is made again in each update while this is set, and it holds for that frame
    // alone.
    probe.requestBusy = true;
    FrameLoop_Step();
    probe.requestBusy = false;
    FrameLoop_Step();
    FrameLoop_Step();
    ASSERT_EQ(Swapped().size(), 3u);
    auto spinners = Swapped()[0].Commands(CMD_SPINNER);
    ASSERT_EQ(spinners.size(), 1u);
    // 160, 120 is the middle of the 320 x 240 screen.
    EXPECT_EQ(spinners[0]->args[0], 160);
    EXPECT_EQ(spinners[0]->args[1], 120);
    bool inverse = false;
    for (const CoLogEntry& e : Swapped()[0].entries)
        inverse |= e.isDisplayList && e.word == dl::ColorRgb(0xDEDEDE);
    EXPECT_TRUE(inverse) << "spinner colour is the inverse of the clear colour";
    // The chip keeps a spinner running until it gets CMD_STOP, so the first frame without a
    // request has to send one. The frame after that needs neither command.
    EXPECT_EQ(Swapped()[1].Commands(CMD_STOP).size(), 1u);
    EXPECT_TRUE(Swapped()[2].Commands(CMD_STOP).empty());
    EXPECT_TRUE(Swapped()[2].Commands(CMD_SPINNER).empty());
}

TEST_F(FrameLoopTest, ThemeChangeTakesEffectFromTheNextFrame) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    FrameLoop_Step();
    Theme_SetCurrent(&kPaleTheme);
    FrameLoop_Step();
    ASSERT_EQ(Swapped().size(), 2u);
    // Entry 1 is the clear colour, right behind CMD_DLSTART.
    EXPECT_EQ(Swapped()[0].entries[1].word, dl::ClearColorRgb(0x212121));
    EXPECT_EQ(Swapped()[1].entries[1].word, dl::ClearColorRgb(0xEBEBEB));
    EXPECT_EQ(Theme_Current(), &kPaleTheme);
    // Null selects the default set again.
    Theme_SetCurrent(nullptr);
    EXPECT_EQ(Theme_Current(), &Theme_Default);
}

TEST_F(FrameLoopTest, TimersFireAgainstTheFrameTimeOfTheVirtualClock) {
    TickTimer_Start();
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    Timer_Init(&probe.timer);
    probe.timer.owner = &probe;
    probe.timer.interval = 100;
    probe.timer.repeat = 1;
    probe.timer.callback = [](void* o) { ++static_cast<Probe*>(o)->fired; };
    Timer_Start(&probe.timer);
    FrameLoop_Step();
    EXPECT_EQ(probe.fired, 0);
    // The timer was started at 0 with an interval of 100, so at 130 it is 30 ms late and fires
    // once.
    SimClock_Advance(130);
    FrameLoop_Step();
    EXPECT_EQ(probe.fired, 1);
    // The next firing counts from the due time, not from the late one: it comes at 200, not at
    // 230. 130 + 69 = 199 is still too early, and one more millisecond reaches it.
    SimClock_Advance(69);
    FrameLoop_Step();
    EXPECT_EQ(probe.fired, 1);
    SimClock_Advance(1);
    FrameLoop_Step();
    EXPECT_EQ(probe.fired, 2);
    // The timer lives in the local probe, so it has to be stopped before the probe goes away.
    Timer_Stop(&probe.timer);
}

TEST_F(FrameLoopTest, CoprocessorFaultIsResetAndTheNextFrameSwaps) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    FrameLoop_Step();
    chip->InjectCoprocessorFault();
    testing::internal::CaptureStdout();
    FrameLoop_Step(); // the frame's commands meet the fault
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Co-processor fault, resetting the co-processor\n");
    EXPECT_FALSE(chip->CoprocessorFaulted());
    // Read after the faulted step, so the check below does not depend on whether that frame was
    // swapped.
    uint32_t swaps = chip->SwapCount();
    FrameLoop_Step();
    EXPECT_EQ(chip->SwapCount(), swaps + 1);
    // Equal read and write pointers show that the co-processor has worked off all it was given
    // since the reset.
    EXPECT_EQ(chip->Register(REG_CMD_READ), chip->Register(REG_CMD_WRITE));
}

// A button on a page, pressed and released through the rendered tag buffer:
// the frame's own TAG words decide what the finger is on.
struct ButtonPage {
    FixedLayout root;
    PushButton button;
    int taps = 0;
};

// Kept outside the test because the callbacks capture nothing and reach the page through this
// name.
ButtonPage g_buttonPage;

TEST_F(FrameLoopTest, ButtonTapThroughTheRenderedTagBuffer) {
    ButtonPage& bp = g_buttonPage;
    AppEntryPoints app{&bp,
                       [](void*) {
                           ButtonPage& p = g_buttonPage;
                           FixedLayout_Init(&p.root);
                           p.root.base.flags = kWidgetRoot;
                           Widget_SetGlobalRect(&p.root.base, 0, 0, 320, 240);
                           PushButton_Init(&p.button);
                           p.button.base.owner = &p;
                           p.button.base.flags |= kWidgetActive;
                           p.button.base.localX = 100;
                           p.button.base.localY = 100;
                           p.button.onTap = [](void* o) { ++static_cast<ButtonPage*>(o)->taps; };
                           Widget_AttachFirst(&p.button.base, &p.root.base);
                           Widget_Start(&p.root.base);
                           Widget_SetActive(&p.root.base, true);
                       },
                       [](void*) { Widget_Update(&g_buttonPage.root.base); },
                       [](void*) { Widget_Render(&g_buttonPage.root.base); },
                       [](void*) { Widget_Idle(&g_buttonPage.root.base); }};
    testing::internal::CaptureStdout();
    FrameLoop_Begin(&app);
    FrameLoop_Step(); // draws the button under its tag
    // The button's corner is at 100, 100, so this point is inside it. The step before was needed
    // first: the touch is looked up in the tag buffer of a frame already shown.
    Finger(150, 110);
    FrameLoop_Step();
    Finger(-1, -1);
    FrameLoop_Step();
    Finger(20, 20); // background: no button's tag
    FrameLoop_Step();
    Finger(-1, -1);
    FrameLoop_Step();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Swapped().size(), 5u);
    std::vector<int64_t> options;
    for (const FrameRecord& f : Swapped()) {
        auto b = f.Commands(CMD_BUTTON);
        ASSERT_EQ(b.size(), 1u);
        // Argument 5 of CMD_BUTTON holds the options. OPT_FLAT is the pressed look.
        options.push_back(b[0]->args[5]);
    }
    // One entry per frame. Only the second, with the finger on the button, is flat, so the press
    // shows in the same step that reads it. The touch on the background changes nothing, and the
    // single tap comes from the first press and release.
    EXPECT_EQ(options, (std::vector<int64_t>{0, OPT_FLAT, 0, 0, 0}));
    EXPECT_EQ(bp.taps, 1);
    Widget_End(&bp.button.base);
}

// The default loop: frames stay on the host unless their words changed.
class EconomyLoopTest : public FrameLoopTest {
  protected:
    void SetUp() override {
        FrameLoopTest::SetUp();
        // The base SetUp chooses the other mode, so this has to come after it.
        FrameLoop_SetMode(kFrameEconomy);
        chip->Options().recordTransactions = true;
        // Dropped so that the first call of BusFrames returns only what the test itself caused.
        chip->ClearTransactions();
    }
    // Bus frames since the last call, each as the bytes the host clocked out.
    std::vector<std::vector<uint8_t>> BusFrames() {
        std::vector<std::vector<uint8_t>> out;
        for (const BusTransaction& t : chip->Transactions())
            out.push_back(t.mosi);
        // Emptying the record here makes each call cover just the time since the one before. Some
        // tests call it merely to throw earlier traffic away.
        chip->ClearTransactions();
        return out;
    }
    // A memory read starts with a 22-bit address under two zero bits, high byte first. A write has
    // the top bit set, so its first byte is at least 0x80 and can never match here.
    static bool Reads(const std::vector<uint8_t>& frame, uint32_t address) {
        return frame.size() >= 3 && frame[0] == ((address >> 16) & 0x3F) &&
               frame[1] == uint8_t(address >> 8) && frame[2] == uint8_t(address);
    }
};

TEST_F(EconomyLoopTest, UnchangedFramesStayOnTheHostAndAChangeGoesOutAsOneBurst) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    FrameLoop_Step();
    EXPECT_TRUE(FrameLoop_LastFrameSent()) << "the first frame is always sent";
    // Throws away the traffic of the first frame, so that the check after the loop sees the
    // unchanged frames alone.
    BusFrames();
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    EXPECT_FALSE(FrameLoop_LastFrameSent());
    EXPECT_EQ(chip->SwapCount(), 1u);
    EXPECT_TRUE(BusFrames().empty()) << "no start, no swap, no wait";
    // One init call, then idle, update and render for each of the four steps: 1 + 4 * 3 = 13.
    EXPECT_EQ(probe.calls.size(), 1u + 4 * 3) << "idle, update and render run every turn";

    probe.colour = 0x405060;
    FrameLoop_Step();
    EXPECT_TRUE(FrameLoop_LastFrameSent());
    ASSERT_EQ(chip->SwapCount(), 2u);
    // The frame counter goes up with each step, sent or not, while FramesSent counts only the
    // first frame and the changed one.
    EXPECT_EQ(FrameLoop_FrameCounter(), 5u);
    EXPECT_EQ(FrameLoop_FramesSent(), 2u);
    const FrameRecord& sent = Swapped().back();
    const std::vector<uint32_t> words = {CMD_DLSTART,
                                         dl::ClearColorRgb(0x212121),
                                         dl::ClearTag(255),
                                         dl::Clear(1, 1, 1),
                                         dl::ColorRgb(0x405060),
                                         dl::Display(),
                                         CMD_SWAP};
    std::vector<uint32_t> got;
    for (const CoLogEntry& e : sent.entries)
        got.push_back(e.word);
    EXPECT_EQ(got, words);
    // The burst of the seven words and one read for the wait: the last wait
    // found the ring empty, so the burst needs no read of the free space.
    const auto frames = BusFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Three address bytes and seven words of four bytes: 3 + 28 = 31.
    EXPECT_EQ(frames[0].size(), 3u + 4 * words.size());
    // 0xB0 is the write bit 0x80 over the address byte 0x30, so the burst goes to address
    // 0x302578.
    EXPECT_EQ((std::vector<uint8_t>(frames[0].begin(), frames[0].begin() + 3)),
              (std::vector<uint8_t>{0xB0, 0x25, 0x78}));
    EXPECT_TRUE(Reads(frames[1], REG_CMDB_SPACE));
}

// Anything that writes the chip outside the frame's words makes the next
// frame go out even when its words did not change.
TEST_F(EconomyLoopTest, AWriteOutsideTheFrameForcesItsSend) {
    struct Case {
        const char* name;
        void (*write)();
    };
    static const Case kCases[] = {
        {"register write", [] { Hal_Wr8(Gfx_Hal(), REG_PWM_DUTY, 9); }},
        {"memory write", [] { Hal_Wr32(Gfx_Hal(), 0x1000, 7); }},
        {"co-processor reset", [] { Hal_ResetCoprocessor(Gfx_Hal()); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        AppEntryPoints app = ProbeApp(&probe);
        FrameLoop_Begin(&app);
        FrameLoop_Step();
        FrameLoop_Step();
        // The starting point of each case: the second step draws the same words and is held back.
        // Without this, the later send would prove nothing.
        ASSERT_FALSE(FrameLoop_LastFrameSent());
        // The write happens during update, before the loop decides whether the frame goes out. The
        // probe's colour stays the same, so the write is the only possible cause of the send.
        probe.duringUpdate = c.write;
        testing::internal::CaptureStdout();
        FrameLoop_Step();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(FrameLoop_LastFrameSent());
        probe.duringUpdate = nullptr;
        // The loop must take note of the new state of the chip after sending, or it would go on
        // sending frames that do not differ.
        FrameLoop_Step();
        EXPECT_FALSE(FrameLoop_LastFrameSent()) << "only once";
    }
}

TEST_F(EconomyLoopTest, AFaultedFrameIsResetAndTheSameWordsGoOutAgain) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    FrameLoop_Step();
    chip->InjectCoprocessorFault();
    // The colour is changed so that the frame is really sent. An unchanged one would stay on the
    // host and never meet the fault.
    probe.colour = 0x405060;
    testing::internal::CaptureStdout();
    FrameLoop_Step(); // the changed frame meets the fault
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Co-processor fault, resetting the co-processor\n");
    EXPECT_FALSE(chip->CoprocessorFaulted());
    const uint32_t swaps = chip->SwapCount();
    // The words are the same as in the faulted frame, yet they must go out again, because a frame
    // lost to a fault does not count as shown.
    FrameLoop_Step();
    EXPECT_TRUE(FrameLoop_LastFrameSent());
    EXPECT_EQ(chip->SwapCount(), swaps + 1);
    // Entry 4 is the probe's colour, after CMD_DLSTART and the three clearing words.
    EXPECT_EQ(Swapped().back().entries[4].word, dl::ColorRgb(0x405060));
}

TEST_F(EconomyLoopTest, ABitmapStreamedInTheFrameLandsWhereTheEveryFrameLoopPutsIt) {
    AppEntryPoints app = TestPage_App(&page, iconPath);
    testing::internal::CaptureStdout();
    // The icon is loaded in the first frame while its words are still being collected on the host.
    // Its data goes straight to the co-processor, so the collected start has to be sent ahead of
    // it to keep the order.
    FrameLoop_Run(&app, 2);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Swapped().size(), 2u);
    const FrameRecord& first = Swapped()[0];
    ASSERT_EQ(first.Commands(CMD_INFLATE).size(), 1u);
    EXPECT_EQ(first.entries[0].word, CMD_DLSTART) << "the frame's start went out before it";
}

TEST_F(EconomyLoopTest, TouchIsReadOnlyWhileSomethingTouchableIsShown) {
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    // These three steps include the first frame, which is sent, so even a frame that goes out does
    // not read the touch register when no tag is registered.
    for (const auto& frame : BusFrames())
        EXPECT_FALSE(Reads(frame, REG_TOUCH_TAG_XY));
    TouchTag tag;
    TouchTag_Init(&tag, nullptr);
    TouchTag_Register(&tag);
    FrameLoop_Step();
    int reads = 0;
    for (const auto& frame : BusFrames())
        reads += Reads(frame, REG_TOUCH_TAG_XY) ? 1 : 0;
    // One registered tag costs exactly one read a step.
    EXPECT_EQ(reads, 1);
    // The tag is a local variable, so it must leave the list before the test returns.
    TouchTag_Unregister(&tag);
}

TEST_F(EconomyLoopTest, SleepsUntilTheNextTimerAtMostOnePanelPeriod) {
    TickTimer_Start();
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    const uint32_t period = FrameLoop_PanelPeriodMs();
    // 408 * 263 = 107304 clocks at 7.5 MHz take about 14.3 ms, cut to 14.
    EXPECT_EQ(period, 14u) << "408 x 263 pixel clocks at 60 MHz / 8";
    FrameLoop_Turn();
    EXPECT_EQ(SimClock_Now(), 0u) << "a sent frame is not followed by a sleep";
    // This frame is unchanged and no timer is waiting, so the turn sleeps for the whole panel
    // period.
    FrameLoop_Turn();
    EXPECT_EQ(SimClock_Now(), period);

    Timer_Init(&probe.timer);
    probe.timer.owner = &probe;
    probe.timer.interval = 20; // due at 20 ms of the frame time (0, of the last turn)
    probe.timer.callback = [](void* o) { ++static_cast<Probe*>(o)->fired; };
    Timer_Start(&probe.timer);
    // The turn starts at 14 and the timer is due at 20, so the sleep is the smaller of 6 and 14
    // ms. The timer is checked before the sleep, which is why it fires only in the next turn.
    FrameLoop_Turn();
    EXPECT_EQ(SimClock_Now(), 20u) << "until the timer is due";
    EXPECT_EQ(probe.fired, 0);
    FrameLoop_Turn();
    EXPECT_EQ(probe.fired, 1);

    // Status that came in meanwhile ends the sleep before it starts.
    const uint64_t now = SimClock_Now();
    PlatformWake_Signal();
    FrameLoop_Turn();
    // The frame is unchanged and would have slept. The clock stands still because the signal was
    // already set when the sleep was about to begin.
    EXPECT_EQ(SimClock_Now(), now);
    FrameLoop_SetMode(kFrameEveryFrame);
    FrameLoop_Turn();
    // In this mode each turn sends its frame, so there is nothing to sleep for.
    EXPECT_EQ(FrameLoop_SleepMs(), 0u);
    EXPECT_EQ(SimClock_Now(), now);
}

TEST_F(EconomyLoopTest, ABusyCoprocessorIsPolledWithPausesNotBackToBack) {
    // Set after startup, so only the waits of the frames below are slowed.
    chip->Options().coprocessorBusyPolls = 3;
    TickTimer_Start();
    Probe probe;
    AppEntryPoints app = ProbeApp(&probe);
    FrameLoop_Begin(&app);
    FrameLoop_Step();
    // The virtual clock moves only when the loop pauses, so a value of at least 1 proves a pause.
    EXPECT_GE(SimClock_Now(), 1u) << "a pause between two polls";
    // Three busy polls and the one that finds the chip ready make four, so the limit is 2 + 2 * 4
    // = 10 bus frames.
    EXPECT_LE(BusFrames().size(), 2u + 2 * 4) << "space, burst, then two reads a poll at most";
}

TEST_F(EconomyLoopTest, SteadyFramesAllocateNothing) {
    chip->Options().logFrames = false;
    AppEntryPoints app = TestPage_App(&page, iconPath);
    // The fixture turned this on, and each recorded transaction would allocate.
    chip->Options().recordTransactions = false;
    testing::internal::CaptureStdout();
    FrameLoop_Begin(&app);
    for (int i = 0; i < 3; ++i)
        FrameLoop_Step();
    long before = AllocationCount();
    for (int i = 0; i < 20; ++i)
        FrameLoop_Step();
    long after = AllocationCount();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(after - before, 0);
    // All 3 + 20 frames were sent, so the zero above covers the sending path too, not only frames
    // held back on the host.
    EXPECT_EQ(FrameLoop_FramesSent(), 23u) << "the test page changes its value every frame";
}

} // namespace
