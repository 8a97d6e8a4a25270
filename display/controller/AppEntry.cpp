#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "App.h"
#include "BusPins.h"
#include "ControllerSettings.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "Platform.h"
#include "PlatformTime.h"
#include "PlatformWake.h"
#include "ResourceStream.h"
#include "StatusLink.h"
#include "TouchPatch.h"

namespace {
HalContext hal;
AppEntryPoints entryPoints;
// Set once the program's settings were applied: they already hold the
// frame mode, the variable included.
bool settingsApplied = false;
} // namespace

void DisplayController_Apply(const ControllerSettings& settings) {
    StatusLink_SetAddress(settings.serviceAddress.c_str());
    StatusLink_SetPort(static_cast<uint16_t>(settings.servicePort));
    BusPins_SetLines(settings.gpio);
    Resource_SetFolder(settings.bitmaps.c_str());
    TouchPatch_SetPath(settings.touchPatch.c_str());
    FrameLoop_SetMode(settings.everyFrame ? kFrameEveryFrame : kFrameEconomy);
    settingsApplied = true;
}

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
    // MARLUNE_FRAME_MODE=every-frame sends every frame as the loop was first
    // built (for comparison); anything else keeps the economy loop.  The
    // program's settings took it into account already.
    const char* mode = std::getenv("MARLUNE_FRAME_MODE");
    if (!settingsApplied && mode && std::strcmp(mode, "every-frame") == 0)
        FrameLoop_SetMode(kFrameEveryFrame);
    PlatformWake_UseRealTime(true);
    App_ResetLogic();
    entryPoints = App_EntryPoints();
    FrameLoop(&entryPoints);
}
