// Steady frames of the test page (Label, Image, Panel, ColorPanel in a
// FixedLayout) on the chip model: display-list words and bus bytes per
// frame, host time per frame, with the display-list state cache on and off.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ChipRegisters.h"
#include "DlState.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "PlatformTime.h"
#include "SimRig.h"
#include "TestPage.h"
#include "Touch.h"

namespace {

struct FrameFigures {
    double dlWords = 0;
    double commands = 0;
    double busBytes = 0;
};

// A started page on a fresh chip, a few frames in (assets loaded, handles
// bound), with the frame log off.
struct PageRig {
    std::unique_ptr<SimRig> rig;
    HalContext hal{};
    TestPage page{};
    AppEntryPoints app{};
    std::string iconPath;

    explicit PageRig(bool cache) {
        ChipOptions options;
        options.startActive = true;
        rig = std::make_unique<SimRig>(options);
        Hal_Init(&hal);
        Gfx_SetHal(&hal);
        Touch_Reset();
        TickTimer_Start();
        iconPath = TestPage_WriteIcon("/tmp/bench_ui_" + std::to_string(::getpid()) + "_");
        // The loading messages of the first frames are not the bench's output.
        std::fflush(stdout);
        int savedStdout = ::dup(1);
        int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, 1);
        Graphics_Startup(&hal);
        app = TestPage_App(&page, iconPath);
        // Word by word, as the state cache's savings were first measured.
        FrameLoop_SetMode(kFrameEveryFrame);
        FrameLoop_Begin(&app);
        Dl_SetCacheEnabled(cache);
        for (int i = 0; i < 3; ++i)
            FrameLoop_Step();
        std::fflush(stdout);
        if (savedStdout >= 0) ::dup2(savedStdout, 1);
        if (devNull >= 0) ::close(devNull);
        if (savedStdout >= 0) ::close(savedStdout);
        rig->chip.Options().logFrames = false;
    }
    ~PageRig() {
        Dl_SetCacheEnabled(true);
        std::remove(iconPath.c_str());
        Gfx_SetHal(nullptr);
    }

    FrameFigures Measure() {
        ChipOptions& options = rig->chip.Options();
        options.logFrames = true;
        options.recordTransactions = true;
        rig->chip.ClearLog();
        rig->chip.ClearTransactions();
        FrameLoop_Step();
        FrameFigures f;
        for (const CoLogEntry& e : rig->chip.Frames().back().entries) {
            if (e.isDisplayList) {
                f.dlWords += 1;
            } else {
                f.commands += 1;
            }
        }
        for (const BusTransaction& t : rig->chip.Transactions())
            f.busBytes += static_cast<double>(t.mosi.size());
        options.logFrames = false;
        options.recordTransactions = false;
        rig->chip.ClearTransactions();
        return f;
    }
};

void BM_SteadyFrame(benchmark::State& state) {
    bool cache = state.range(0) != 0;
    PageRig rig(cache);
    FrameFigures figures = rig.Measure();
    for (auto _ : state)
        FrameLoop_Step();
    state.counters["dl_words"] = figures.dlWords;
    state.counters["commands"] = figures.commands;
    state.counters["bus_bytes"] = figures.busBytes;
    if (cache) {
        // The same frame with every state word emitted.
        Dl_SetCacheEnabled(false);
        FrameFigures uncached = rig.Measure();
        Dl_SetCacheEnabled(true);
        state.counters["dl_words_saved"] = uncached.dlWords - figures.dlWords;
        state.counters["bus_bytes_saved"] = uncached.busBytes - figures.busBytes;
    }
}
BENCHMARK(BM_SteadyFrame)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
