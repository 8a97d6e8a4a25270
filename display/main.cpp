/*
 * Handles the command line, then hands over to the display controller once the bus lock is held.
 * An argument decides the whole run: help and version go to stdout with status 0, anything else to
 * stderr with status 2, and these cases return before the lock is tried. Without an argument,
 * failing to get the lock ends the run with kBusLockExitStatus.
 */
#include <cstdio>
#include <cstring>

#include "App.h"
#include "BuildVersion.h"
#include "BusLock.h"

namespace {

const char kUsage[] =
    "usage: MarluneDisplayController [--help | --version]\n"
    "Drives the unit's status display over the sysfs GPIO lines SCK 138, MOSI 139,\n"
    "MISO 140, CS_N 113 and PD_N 29, and shows what the receiver-status service on\n"
    "127.0.0.1:9088 reports. Run it in the folder that holds the page bitmaps.\n"
    "It takes no other argument and never ends by itself; SIGINT, SIGTERM and\n"
    "SIGABRT release the lines and end it with status 0.\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and the source revision and exit\n";

} // namespace

int main(int argc, char** argv) {
    // Handled before anything starts: no GPIO line, socket or thread.
    if (argc > 1) {
        // Only the first argument is examined, so "--help x" still prints the help and returns 0.
        const char* arg = argv[1];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            BuildVersion_Print(stdout, "MarluneDisplayController");
            return 0;
        }
        std::fprintf(stderr, "MarluneDisplayController: %s %s\n%s",
                     arg[0] == '-' ? "unknown option" : "unexpected argument", arg, kUsage);
        return 2;
    }
    // A second display or a demo must not take the lines of a running one.
    if (!BusLock_TakeOrReport("MarluneDisplayController")) return kBusLockExitStatus;
    DisplayController_Main();
}
