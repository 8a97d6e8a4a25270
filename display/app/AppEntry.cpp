#include <cstdio>

#include "App.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "Platform.h"
#include "PlatformTime.h"
#include "StatusLink.h"

namespace {
HalContext hal;
AppEntryPoints entryPoints;
} // namespace

void DisplayController_Main() {
    // Line-buffered even into a pipe or the journal: messages appear at once.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("MarluneDisplayController:May 25 2022 14:18:29:v1.11\n");
    std::putchar(12);
    TickTimer_Start();
    Platform_InitOnce();
    // Once the link replaces the platform's signal handler, a fatal signal
    // must still let go of the bus lines.
    StatusLink_SetSignalRelease(MCU_ExitSignalSafe);
    Hal_Init(&hal);
    Gfx_SetHal(&hal);
    Hal_BringUp(&hal);
    Graphics_Startup(&hal);
    App_ResetLogic();
    entryPoints = App_EntryPoints();
    FrameLoop(&entryPoints);
}
