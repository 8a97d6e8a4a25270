// Every page of the display controller on the chip model, connected to a
// local test service: per page, the bus bytes and pin operations of a frame
// of the every-frame loop without and with new status, the bus bytes of the
// same frame sent by the economy loop as a burst (and its share of the
// every-frame figure), the host time of App_Logic with new status (it
// includes the snapshot's 1 ms pause) and of Screens_Refresh alone, and the
// host time of a whole frame with the picture rendered.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "App.h"
#include "BusPins.h"
#include "ChipDraw.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "NavigationState.h"
#include "PlatformTime.h"
#include "ScreenEditors.h"
#include "Screens.h"
#include "SimClock.h"
#include "SimRig.h"
#include "SimWire.h"
#include "StatusLink.h"
#include "StatusState.h"
#include "link_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kStatus[] =
    "@rtkmode,1\n@uhfpresent,1\n@span,0.1,0.2,-1.5,0,0,0,0,0,90,0,0,0,1\n@headingoffset,12.5,1\n"
    "@screen_splash,0\n@date_time,12:00:01 01/02/2026\n@battery,64,0\n@gnssicon,1\n@posicon,1\n"
    "@gnssstat,RTK FIXED\n@trackstat,12,8,6,9,10\n@psrdop,1.2,0.8,1.0\n@hdgstat,123.456,0.05\n"
    "@serialcom,1,NMEA OUT,RS232,115200,8,1,N,0,Y,GGA-  1;RMC- 10;\n"
    "@ethcom,1,NMEA OUT,UDP,192.168.001.020:05000,GGA-  1;\n@ethernet,192.168.001.010:3001,1\n"
    "@netmask,255.255.255.000\n@gateway,192.168.001.001\n@wifistat,ON\n@antenna,RF1-RF2\n@"
    "brightness,96\n";
constexpr char kChange[] = "@pos,51.5,-1.25,80.5,RTK FIXED,0.012,0.020,14\n@battery,63,0\n";

uint64_t PinOperations() {
    uint64_t total = 0;
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN}) {
        SimWireCounters c = SimWire_Counters(gpio);
        total += c.writes + c.reads;
    }
    return total;
}

struct Bench {
    std::unique_ptr<SimRig> rig;
    HalContext hal{};
    AppEntryPoints entry{};
    std::unique_ptr<linktest::TestServer> server;

    Bench() {
        ChipOptions options;
        options.startActive = true;
        options.logFrames = false;
        rig = std::make_unique<SimRig>(options);
        Hal_Init(&hal);
        Gfx_SetHal(&hal);
        TickTimer_Start();
        Graphics_Startup(&hal);
        App_ResetLogic();
        server = std::make_unique<linktest::TestServer>();
        StatusLink_SetPort(server->port());
        entry = App_EntryPoints();
        FrameLoop_SetMode(kFrameEveryFrame);
        FrameLoop_Begin(&entry);
        FrameLoop_Step();
        server->Accept();
        Deliver(kStatus);
        FrameLoop_Step();
    }

    // Sends lines and waits until the receive thread stored them.
    void Deliver(const char* lines) {
        server->Send(lines);
        linktest::WaitDrained(statusLink.socketFd);
        linktest::WaitFor([] { return StatusState_IsUpdated(&liveState) == 1; });
    }

    void Show(int slot) {
        const ScreenSetEntry& e = kScreenSet[slot];
        Deliver(e.role == PageRole::Info ? "@info_screen,1,1,Notice,Line two,Line three,,,,\n"
                                         : "@info_screen,0,1,Notice,,,,,,\n");
        FrameLoop_Step();
        navigation.saverPhase = -1;
        navigation.configIndex = -1;
        navigation.editMode = 0;
        switch (e.role) {
        case PageRole::Status:
            navigation.statusIndex = e.index;
            break;
        case PageRole::Config:
            navigation.configIndex = e.index;
            kScreenEditors[e.index].load(frameState);
            break;
        case PageRole::Saver:
            navigation.saverPhase = e.index;
            break;
        default:
            break;
        }
        Screens_ApplyVisibility(&appObject, &navigation, frameState);
        ConfigPage_Refresh(&appObject, frameState, navigation);
        // A refresh with the new navigation state (the status bar hides in the saver).
        Deliver("@cpu,7\n");
        for (int i = 0; i < 3; ++i)
            FrameLoop_Step();
    }

    struct Figures {
        double busBytes = 0, pinOps = 0, micros = 0;
    };

    Figures MeasureFrame(bool newStatus, bool render) {
        if (newStatus) Deliver(kChange);
        ChipDraw_SetRendering(rig->chip, render);
        rig->chip.Options().recordTransactions = true;
        rig->chip.ClearTransactions();
        const uint64_t pinsBefore = PinOperations();
        const auto start = Clock::now();
        FrameLoop_Step();
        Figures f;
        f.micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        f.pinOps = double(PinOperations() - pinsBefore);
        for (const BusTransaction& t : rig->chip.Transactions())
            f.busBytes += double(t.mosi.size());
        rig->chip.Options().recordTransactions = false;
        rig->chip.ClearTransactions();
        return f;
    }

    // Mean host time of App_Logic and of Screens_Refresh with new status.
    void MeasureLogic(double* logicMicros, double* refreshMicros) {
        constexpr int kRounds = 20;
        double logic = 0, refresh = 0;
        for (int i = 0; i < kRounds; ++i) {
            Deliver(i % 2 ? kChange
                          : "@pos,51.6,-1.26,80.4,RTK FLOAT,0.013,0.021,15\n@battery,62,1\n");
            auto start = Clock::now();
            App_Logic(&appObject);
            logic += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            start = Clock::now();
            Screens_Refresh(&appObject, frameState, navigation);
            refresh += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            FrameLoop_Step();
        }
        *logicMicros = logic / kRounds;
        *refreshMicros = refresh / kRounds;
    }
};

} // namespace

int main() {
    if (chdir(MARLUNE_PAGE_BITMAP_DIR) != 0)
        std::fprintf(stderr, "no page bitmaps at %s\n", MARLUNE_PAGE_BITMAP_DIR);
    // The program's own messages (bitmap loads, link) are not the bench's output.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    Bench bench;
    std::string table;
    char line[256];
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        if (kScreenSet[slot].role == PageRole::Overlay) continue;
        bench.Show(slot);
        Bench::Figures steady = bench.MeasureFrame(false, false);
        Bench::Figures status = bench.MeasureFrame(true, false);
        // The economy loop sends its first frame whatever it holds: the same
        // picture with the same kind of status, as one burst.
        FrameLoop_SetMode(kFrameEconomy);
        Bench::Figures burst = bench.MeasureFrame(true, false);
        FrameLoop_SetMode(kFrameEveryFrame);
        Bench::Figures rendered = bench.MeasureFrame(true, true);
        double logic = 0, refresh = 0;
        bench.MeasureLogic(&logic, &refresh);
        std::snprintf(line, sizeof line,
                      "| %-22s | %6.0f | %7.0f | %6.0f | %7.0f | %6.0f | %4.0f %% | %7.0f | %7.1f "
                      "| %7.1f |\n",
                      kScreenSet[slot].name, steady.busBytes, steady.pinOps, status.busBytes,
                      status.pinOps, burst.busBytes, 100.0 * burst.busBytes / status.busBytes,
                      logic, refresh, rendered.micros / 1000.0);
        table += line;
    }
    std::fflush(stdout);
    dup2(savedStdout, 1);
    std::printf(
        "| page                   | bus B  | pin ops | bus B  | pin ops | burst  | burst  | "
        "logic   | refresh | frame   |\n"
        "|                        | steady | steady  | status | status  | bus B  | share  | "
        "us      | us      | ms      |\n"
        "|------------------------|--------|---------|--------|---------|--------|--------|-"
        "--------|---------|---------|\n"
        "%s",
        table.c_str());
    StatusLink_Stop();
    return 0;
}
