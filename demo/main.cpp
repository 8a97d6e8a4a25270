#include <cstdio>
#include <cstring>

#include "BuildVersion.h"
#include "BusLock.h"
#include "PanelDemo.h"

int main(int argc, char** argv) {
    // Handled before the bus starts; an INDEX never begins with "--".
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        if (std::strcmp(argv[1], "--version") == 0) {
            BuildVersion_Print(stdout, "PanelDemo");
            return 0;
        }
        const bool help = std::strcmp(argv[1], "--help") == 0;
        if (!help) std::printf("PanelDemo: unknown option %s\n", argv[1]);
        PanelDemo_PrintUsage();
        if (help)
            std::printf("41 TEXT... = APP_Text with the TEXT arguments, one per line\n"
                        "42 FILE = APP_Text with the lines of FILE, read again every second\n"
                        "--version = the version and the source revision\n");
        return help ? 0 : -2;
    }
    // Never the lines of a running display or of another demo.
    if (!BusLock_TakeOrReport("PanelDemo")) return kBusLockExitStatus;
    return PanelDemo_Main(argc, argv);
}
