// The display controller's frame loop in a steady state, both modes in one
// run, on the chip model and the virtual clock: a local service sends status
// once a second (the time every second; on the live page also a position
// whose accuracy and satellites change), the loop turns as it does on the board (the economy loop
// sleeps on the virtual clock; the every-frame loop is paced at one frame per
// panel period, which flatters it: on the board it runs flat out).  Per mode
// and page: pin operations, bus bytes, frames sent and loop turns per second,
// host CPU time of the loop per second (chip model included), and the board's
// CPU share for the bus at 1, 3 and 10 us per pin operation.
//   bench_frame_modes [SECONDS]   (virtual seconds per run, default 30)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "App.h"
#include "BusPins.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "PlatformTime.h"
#include "PlatformWake.h"
#include "Screens.h"
#include "SimClock.h"
#include "SimRig.h"
#include "SimWire.h"
#include "StatusLink.h"
#include "StatusState.h"
#include "link_test_support.h"

namespace {

constexpr char kStart[] =
    "@rtkmode,1\n@uhfpresent,1\n@screen_splash,0\n@screen_saver,1,600,300,20\n"
    "@battery,64,0\n@gnssicon,1\n@posicon,1\n@gnssstat,RTK FIXED\n@trackstat,12,8,6,9,10\n"
    "@brightness,96\n@pos,51.5,-1.25,80.5,RTK FIXED,0.012,0.020,14\n";

uint64_t PinOperations() {
    uint64_t total = 0;
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN}) {
        const SimWireCounters c = SimWire_Counters(gpio);
        total += c.writes + c.reads;
    }
    return total;
}

uint64_t BusBytes() {
    return SimWire_Counters(kGpioSck).writes / 16; // two SCK writes a bit
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Figures {
    double pinOps, busBytes, framesSent, turns, cpuMs; // per second
};

// One run of `seconds` virtual seconds in `mode`; `moving`: the position
// changes every second (the live position page), else only the time.
Figures Run(FrameMode mode, bool moving, int seconds) {
    ChipOptions options;
    options.startActive = true;
    options.logFrames = false;
    auto rig = std::make_unique<SimRig>(options);
    HalContext hal{};
    Hal_Init(&hal);
    App_ResetForTest();
    Gfx_SetHal(&hal);
    TickTimer_Start();
    Graphics_Startup(&hal);
    linktest::TestServer server;
    StatusLink_SetPort(server.port());
    AppEntryPoints entry = App_EntryPoints();
    FrameLoop_SetMode(mode);
    FrameLoop_Begin(&entry);
    FrameLoop_Turn();
    server.Accept();
    auto deliver = [&](const std::string& lines) {
        server.Send(lines);
        linktest::WaitDrained(statusLink.socketFd);
        linktest::WaitFor([] { return StatusState_IsUpdated(&liveState) == 1; });
    };
    deliver(kStart);
    const uint32_t period = FrameLoop_PanelPeriodMs();
    // A turn as on the board: the every-frame loop's frame takes a panel period.
    auto turn = [&] {
        FrameLoop_Turn();
        if (mode == kFrameEveryFrame) SimClock_Advance(period);
    };
    // Settle: bitmaps loaded, start values drawn.
    const uint64_t settleEnd = SimClock_Now() + 2000;
    while (SimClock_Now() < settleEnd)
        turn();

    const uint64_t pins0 = PinOperations(), bytes0 = BusBytes();
    const uint32_t sent0 = FrameLoop_FramesSent(), turns0 = FrameLoop_FrameCounter();
    const double cpu0 = ThreadCpuSeconds();
    const uint64_t start = SimClock_Now();
    for (int s = 0; s < seconds; ++s) {
        char lines[160];
        std::snprintf(lines, sizeof lines, "@date_time,12:%02d:%02d 01/02/2026\n", 10 + s / 60,
                      s % 60);
        std::string status = lines;
        if (moving) {
            // The page shows the accuracies and the satellites in use.
            std::snprintf(lines, sizeof lines, "@pos,51.5,-1.25,80.5,RTK FIXED,0.0%02d,0.020,%d\n",
                          10 + s % 80, 10 + s % 5);
            status += lines;
        }
        deliver(status);
        const uint64_t secondEnd = start + uint64_t(s + 1) * 1000;
        while (SimClock_Now() < secondEnd)
            turn();
    }
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double elapsed = double(SimClock_Now() - start) / 1000.0;
    Figures f;
    f.pinOps = double(PinOperations() - pins0) / elapsed;
    f.busBytes = double(BusBytes() - bytes0) / elapsed;
    f.framesSent = double(FrameLoop_FramesSent() - sent0) / elapsed;
    f.turns = double(FrameLoop_FrameCounter() - turns0) / elapsed;
    f.cpuMs = cpu * 1000.0 / elapsed;
    StatusLink_Stop();
    for (Widget*& page : appObject.pages) {
        if (page) Page_Destroy(Page_Of(page));
        page = nullptr;
    }
    App_ResetForTest();
    FrameLoop_SetMode(kFrameEconomy);
    return f;
}

// Share of one board core spent on the bus at `micros` per pin operation.
std::string Share(double pinOpsPerSecond, double micros) {
    char text[32];
    const double share = pinOpsPerSecond * micros / 1e6 * 100.0;
    if (share >= 100.0)
        std::snprintf(text, sizeof text, "100 %% (%.0f)", share);
    else
        std::snprintf(text, sizeof text, "%.2f %%", share);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    if (chdir(MARLUNE_PAGE_BITMAP_DIR) != 0)
        std::fprintf(stderr, "no page bitmaps at %s\n", MARLUNE_PAGE_BITMAP_DIR);
    // The program's own messages (bitmap loads, link) are not the bench's output.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    struct Row {
        const char* page;
        bool moving;
        FrameMode mode;
        Figures f;
    } rows[] = {
        {"steady (time only)", false, kFrameEveryFrame, {}},
        {"steady (time only)", false, kFrameEconomy, {}},
        {"live (position moves)", true, kFrameEveryFrame, {}},
        {"live (position moves)", true, kFrameEconomy, {}},
    };
    for (Row& r : rows)
        r.f = Run(r.mode, r.moving, seconds);
    std::fflush(stdout);
    dup2(savedStdout, 1);
    std::printf("%d virtual seconds per run, status once a second, position status page\n\n",
                seconds);
    std::printf("| page                  | mode        | pin ops/s | bus B/s | frames sent/s | "
                "turns/s | host CPU ms/s | board 1 us | board 3 us | board 10 us |\n"
                "|-----------------------|-------------|-----------|---------|---------------|-"
                "--------|---------------|------------|------------|-------------|\n");
    for (const Row& r : rows)
        std::printf("| %-21s | %-11s | %9.0f | %7.0f | %13.2f | %7.1f | %13.1f | %10s | %10s | "
                    "%11s |\n",
                    r.page, r.mode == kFrameEconomy ? "economy" : "every-frame", r.f.pinOps,
                    r.f.busBytes, r.f.framesSent, r.f.turns, r.f.cpuMs,
                    Share(r.f.pinOps, 1).c_str(), Share(r.f.pinOps, 3).c_str(),
                    Share(r.f.pinOps, 10).c_str());
    std::printf("\neconomy pin ops/s as a share of every-frame: steady %.2f %%, live %.2f %%\n",
                100.0 * rows[1].f.pinOps / rows[0].f.pinOps,
                100.0 * rows[3].f.pinOps / rows[2].f.pinOps);
    return 0;
}
