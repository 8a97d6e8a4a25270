// Recorded status sessions replayed through the display controller's real
// application logic on the chip model: link/ captures compare the command
// lines the display sent and the state record it ends with; pages/ captures
// compare what each key press, and each change of the pages shown, put on
// the screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "CaptureFiles.h"
#include "ChipDraw.h"
#include "FrameLoop.h"
#include "FrameText.h"
#include "GfxContext.h"
#include "Hal.h"
#include "NavigationState.h"
#include "ScreenSet.h"
#include "SimClock.h"
#include "SimRig.h"
#include "StateText.h"
#include "StatusLink.h"
#include "StatusMessage.h"
#include "StatusState.h"
#include "TrafficReplay.h"
#include "link_test_support.h"

namespace {

constexpr uint32_t kFrameMs = 20;

std::atomic<int> g_dispatched{0};

// Counts every line the receive thread hands over, so a step is fed only
// once the previous one was stored in full.
void CountAndDispatch(const char* line, void*) {
    StatusMessage_Dispatch(line);
    g_dispatched.fetch_add(1);
}

std::string Indented(const std::string& lines) {
    std::string out;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        out += "  " + lines.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

// The parser's error lines among what a step printed; the rest (bitmap
// loading and the like) belongs to other captures.
std::string ErrorLines(const std::string& printed) {
    std::istringstream in(printed);
    std::string line, out;
    bool inError = false;
    while (std::getline(in, line)) {
        // A quoted status line brings its own line end: ")" follows alone.
        inError = line.compare(0, 6, "ERROR:") == 0 || (inError && line == ")");
        if (inError) out += line + "\n";
    }
    return out;
}

std::string StepLabel(size_t index, const ReplayStep& step) {
    return "step " + std::to_string(index + 1) + " at " + std::to_string(step.ms) + " ms" +
           (step.key.empty() ? "" : " (key " + step.key + ")");
}

class SessionReplay : public ::testing::TestWithParam<Capture> {
  protected:
    void SetUp() override {
        ASSERT_EQ(chdir(MARLUNE_PAGE_BITMAP_DIR), 0) << MARLUNE_PAGE_BITMAP_DIR;
        std::string text, error;
        ASSERT_TRUE(Captures_ReadFile(GetParam().input, &text)) << GetParam().input;
        ASSERT_TRUE(TrafficReplay_Parse(text, &steps, &error)) << GetParam().input << ": " << error;
        ChipOptions options;
        options.startActive = true;
        options.maxLoggedFrames = 2;
        rig = std::make_unique<SimRig>(options);
        ChipDraw_SetRendering(rig->chip, false);
        Hal_Init(&hal);
        Gfx_SetHal(&hal);
        TickTimer_Start();
        Graphics_Startup(&hal);
        App_ResetLogic();
        // The record as connecting leaves it, for the state text to compare with.
        std::memset(&liveState, 0, sizeof liveState);
        StatusState_Reset();
        startState = liveState;
        server = std::make_unique<linktest::TestServer>();
        StatusLink_SetPort(server->port());
        g_dispatched = 0;
        StatusLink_SetLineHandler(CountAndDispatch, nullptr);
        entry = App_EntryPoints();
        FrameLoop_SetMode(Mode());
        FrameLoop_Begin(&entry);
    }

    // Economy by default; the every-frame suites replay the same files.
    virtual FrameMode Mode() const { return kFrameEconomy; }

    void TearDown() override {
        FrameLoop_SetMode(kFrameEconomy);
        StatusLink_ResetForTest();
        server.reset();
        for (Widget*& page : appObject.pages) {
            if (page) Page_Destroy(Page_Of(page));
            page = nullptr;
        }
        Gfx_SetHal(nullptr);
        rig.reset();
    }

    void Frame(uint32_t ms) {
        SimClock_Advance(ms);
        FrameLoop_Step();
    }

    // The first frame connects; the start values go out with it.
    void Connect() {
        Frame(20);
        ASSERT_TRUE(server->Accept());
        lastMs = steps.empty() ? 0 : steps.front().ms;
    }

    // Frames the display runs on its own until a step's recorded time, as
    // the program does between status lines (the screen saver counts on
    // them); `each` sees every one.
    template <typename Each> void IdleUntil(long ms, Each each) {
        while (ms - lastMs > static_cast<long>(kFrameMs)) {
            lastMs += kFrameMs;
            Frame(kFrameMs);
            each();
        }
    }

    // Feeds one step, waits until the display stored every line of it and
    // runs the frame that takes them, at the step's recorded time.
    void Feed(const ReplayStep& step) {
        const int until = g_dispatched + step.lineCount;
        ASSERT_TRUE(server->Send(step.bytes));
        ASSERT_TRUE(linktest::WaitFor([until] { return g_dispatched >= until; }))
            << "the display dispatched " << g_dispatched << " of " << until << " lines";
        const long next = step.ms > lastMs ? step.ms : lastMs + 1;
        Frame(static_cast<uint32_t>(next - lastMs));
        lastMs = next;
    }

    std::string Sent() { return server->ReceiveUntilQuiet(); }

    // The pages shown, and edit mode.
    std::string Shown() const {
        std::string out = "  pages";
        for (int slot = 1; slot <= kScreenSlotCount; ++slot)
            if (Widget_Has(appObject.pages[slot], kWidgetActive))
                out += std::string(" ") + kScreenSet[slot].name;
        return out + (navigation.editMode ? ", edit mode\n" : "\n");
    }

    std::string Screen() const {
        const FrameRecord& frame = rig->chip.Frames().back();
        return Shown() + FrameText_Texts(frame, "  ") + "  " + FrameText_Digest(frame) + "\n";
    }

    std::vector<ReplayStep> steps;
    DisplayState startState{};
    long lastMs = 0;
    std::unique_ptr<SimRig> rig;
    HalContext hal{};
    AppEntryPoints entry{};
    std::unique_ptr<linktest::TestServer> server;
};

std::string Header(const Capture& c, const std::vector<ReplayStep>& steps) {
    int lines = 0, keys = 0;
    for (const ReplayStep& s : steps) {
        lines += s.lineCount;
        keys += s.key.empty() ? 0 : 1;
    }
    return "# " + c.kind + "/" + c.name + ": " + std::to_string(steps.size()) + " steps, " +
           std::to_string(lines) + " status lines, " + std::to_string(keys) + " keys\n";
}

class LinkCapture : public SessionReplay {
  protected:
    void Replay();
};
class PageCapture : public SessionReplay {
  protected:
    void Replay();
};
// The same captures with every frame sent: the expected files hold for both
// loops, so the economy loop shows the same pictures at the same steps.
class LinkCaptureEveryFrame : public LinkCapture {
    FrameMode Mode() const override { return kFrameEveryFrame; }
};
class PageCaptureEveryFrame : public PageCapture {
    FrameMode Mode() const override { return kFrameEveryFrame; }
};

TEST_P(LinkCapture, CommandsAndStateMatchTheExpectedFile) {
    Replay();
}
TEST_P(LinkCaptureEveryFrame, CommandsAndStateMatchTheExpectedFile) {
    Replay();
}
TEST_P(PageCapture, ScreensAfterEachKeyMatchTheExpectedFile) {
    Replay();
}
TEST_P(PageCaptureEveryFrame, ScreensAfterEachKeyMatchTheExpectedFile) {
    Replay();
}

void LinkCapture::Replay() {
    std::string out = Header(GetParam(), steps);
    Connect();
    out += "sent on connecting:\n" + Indented(Sent());
    for (size_t i = 0; i < steps.size(); ++i) {
        IdleUntil(steps[i].ms, [] {});
        const std::string idle = Sent();
        if (!idle.empty()) out += "sent before " + StepLabel(i, steps[i]) + ":\n" + Indented(idle);
        ::testing::internal::CaptureStdout();
        Feed(steps[i]);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (HasFatalFailure()) return;
        const std::string sent = Sent();
        const std::string errors = ErrorLines(printed);
        if (!errors.empty())
            out += "printed at " + StepLabel(i, steps[i]) + ":\n" + Indented(errors);
        if (!sent.empty()) out += "sent after " + StepLabel(i, steps[i]) + ":\n" + Indented(sent);
    }
    out += "state after the last step:\n" + Indented(StateText(frameState, startState));
    const std::string difference = Captures_Check(GetParam(), out);
    EXPECT_TRUE(difference.empty()) << difference;
}

void PageCapture::Replay() {
    std::string out = Header(GetParam(), steps);
    Connect();
    Sent();
    std::string shown = Shown();
    // Frames between steps show up when they changed the pages (the screen
    // saver coming and stepping).
    auto idleFrame = [&] {
        if (Shown() == shown) return;
        shown = Shown();
        out += "screen at " + std::to_string(lastMs) + " ms, no new status:\n" + Screen();
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        IdleUntil(steps[i].ms, idleFrame);
        Feed(steps[i]);
        if (HasFatalFailure()) return;
        if (!steps[i].key.empty() || i + 1 == steps.size() || Shown() != shown) {
            shown = Shown();
            out += "screen after " + StepLabel(i, steps[i]) + ":\n" + Screen();
        }
    }
    const std::string difference = Captures_Check(GetParam(), out);
    EXPECT_TRUE(difference.empty()) << difference;
}

std::string NameOf(const ::testing::TestParamInfo<Capture>& info) {
    return Captures_TestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Recorded, LinkCapture,
                         ::testing::ValuesIn(Captures_List("link", ".traffic")), NameOf);
INSTANTIATE_TEST_SUITE_P(Recorded, PageCapture,
                         ::testing::ValuesIn(Captures_List("pages", ".traffic")), NameOf);
INSTANTIATE_TEST_SUITE_P(Recorded, LinkCaptureEveryFrame,
                         ::testing::ValuesIn(Captures_List("link", ".traffic")), NameOf);
INSTANTIATE_TEST_SUITE_P(Recorded, PageCaptureEveryFrame,
                         ::testing::ValuesIn(Captures_List("pages", ".traffic")), NameOf);

} // namespace
