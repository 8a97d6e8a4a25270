/*
 * Turns the command line, the settings file and one environment variable into a single settings
 * object, and ends early for help, version or bad input. Only a run result goes on to take the bus
 * lock, apply the settings and enter the controller, in that order, because the controller starts
 * the link and the bus lines with whatever was applied before.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "App.h"
#include "BuildVersion.h"
#include "BusLock.h"
#include "ControllerOptions.h"
#include "ControllerSettingsFile.h"

namespace {

// Printed to stdout on request and to stderr after a bad argument. The defaults in parentheses are
// plain text, so a default changed elsewhere must be changed here too.
const char kUsage[] =
    "usage: MarluneDisplayController [--config FILE] [OPTION VALUE]... | --help | --version\n"
    "Drives the unit's status display over five sysfs GPIO lines and shows what the\n"
    "receiver-status service reports. It never ends by itself; SIGINT, SIGTERM and\n"
    "SIGABRT release the lines and end it with status 0.\n"
    "Settings come from /etc/marlune/display.conf (\"key = value\" lines; a missing\n"
    "file is no error), then from these options (also as --option=VALUE):\n"
    "  --config FILE              read FILE instead of /etc/marlune/display.conf\n"
    "  --service-address ADDRESS  IPv4 address of the service (127.0.0.1)\n"
    "  --service-port N           TCP port of the service (9088)\n"
    "  --gpio-sck N               GPIO line of SCK (138)\n"
    "  --gpio-mosi N              GPIO line of MOSI (139)\n"
    "  --gpio-miso N              GPIO line of MISO (140)\n"
    "  --gpio-cs-n N              GPIO line of CS_N (113)\n"
    "  --gpio-pd-n N              GPIO line of PD_N (29)\n"
    "  --bitmaps FOLDER           folder of the page bitmaps (the working folder)\n"
    "  --touch-patch FILE         the panel's touch patch (touch_patch.bin)\n"
    "  --frame-mode MODE          economy or every-frame (economy)\n"
    "  --help                     print this text and exit\n"
    "  --version                  print the version and the source revision and exit\n"
    "A bad value ends it with status 2 before any GPIO line is touched.\n";

} // namespace

int main(int argc, char** argv) {
    // Settled before anything starts: no GPIO line, socket, thread or lock.
    ControllerSettings settings;
    std::string message;
    switch (ControllerOptions_Resolve(argc, argv, kControllerSettingsFile,
                                      std::getenv("MARLUNE_FRAME_MODE"), &settings, &message)) {
    case kControllerHelp:
        std::fputs(kUsage, stdout);
        return 0;
    case kControllerVersion:
        BuildVersion_Print(stdout, "MarluneDisplayController");
        return 0;
    case kControllerBadArgument:
        std::fprintf(stderr, "MarluneDisplayController: %s\n%s", message.c_str(), kUsage);
        return 2;
    // Ends with the same status as a bad argument, but prints only the message, without the usage
    // text.
    case kControllerBadSetting:
        std::fprintf(stderr, "MarluneDisplayController: %s\n", message.c_str());
        return 2;
    case kControllerRun:
        break;
    }
    // A second display or a demo must not take the lines of a running one.
    if (!BusLock_TakeOrReport("MarluneDisplayController")) return kBusLockExitStatus;
    // Has to come before DisplayController_Main, which looks at MARLUNE_FRAME_MODE itself only
    // when no settings were applied.
    DisplayController_Apply(settings);
    // Does not return, so the local settings, and the strings whose pointers were just handed on,
    // stay alive for the whole run.
    DisplayController_Main();
}
