// One-time platform start and the fatal-signal path.
#include "Platform.h"

#include "BusPins.h"
#include "BusReport.h"
#include "ChipAccess.h"
#include "Hal.h"
#include "PlatformWake.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

// Set at start: the platform is not initialised yet.
bool g_platformPending = true;

} // namespace

void MCU_ExitSignalSafe() {
    Bus_Exit(true);
}

void MCU_OnSignal(int signo) {
    SignalSafe_WriteCaughtSignal(signo);
    MCU_ExitSignalSafe();
    _exit(0);
}

void Platform_InitOnce() {
    if (g_platformPending) {
        struct sigaction action = {};
        action.sa_handler = MCU_OnSignal;
        sigemptyset(&action.sa_mask);
        // A second fatal signal while the handler releases the lines waits.
        sigaddset(&action.sa_mask, SIGABRT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGINT);
        for (int signo : {SIGABRT, SIGTERM, SIGINT})
            sigaction(signo, &action, nullptr);
        MCU_Init(BusProgram::DisplayController);
        MCU_ChipBringUp(false);
    }
    g_platformPending = false;
}

void Bus_ResetForTest() {
    BusPins_ResetForTest();
    g_displaySettings = DisplaySettings{};
    g_platformPending = true;
    PlatformWake_ResetForTest();
    Hal_ResetCountersForTest();
}
