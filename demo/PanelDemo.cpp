/*
 * Turns the first argument into a demo: the index is looked up in a table, or matched against two
 * extra text modes, before the hardware is touched. Then come the signal handlers, the platform
 * start and the chip bring-up, and last the chosen demo. A missing index returns -1, an unknown
 * one -2 and a failed bring-up 1.
 */
#include "PanelDemo.h"

#include "BusPins.h"
#include "ChipAccess.h"
#include "DemoApps.h"
#include "Platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct DemoEntry {
    int index;
    const char* line; // printed before the demo runs
    const char* name; // in the usage text
    bool calibrate;
    void (*run)();
};

const DemoEntry kDemos[] = {
    {1, "1: APP_FlashingDot", "APP_FlashingDot", false, APP_FlashingDot},
    {2, "2: APP_VertexTranslate", "APP_VertexTranslate", false, APP_VertexTranslate},
    {3, "3: APP_LineStrip", "APP_LineStrip", false, APP_LineStrip},
    {4, "4: APP_Text", "APP_Text", false, APP_Text},
    {5, "5: APP_DigitsFont", "APP_DigitsFont", false, APP_DigitsFont},
    {6, "6: APP_ConvertedBitmap", "APP_ConvertedBitmap", false, APP_ConvertedBitmap},
    {7, "7: APP_InflateImage", "APP_InflateImage", false, APP_InflateImage},
    {8, "8: APP_LoadImagePNG", "APP_LoadImagePNG", false, APP_LoadImagePNG},
    {9, "9: APP_SliderandButton", "APP_SliderandButton", true, APP_SliderandButton},
    {10, "10: APP_ScreenRotate", "APP_ScreenRotate", true, APP_ScreenRotate},
    {11, "11: APP_Append", "APP_Append", false, APP_Append},
    {12, "12: APP_SnapShot2PPM", "APP_SnapShot2PPM", false, APP_SnapShot2PPM},
    {13, "13: APP_MarineReceiver", "APP_MarineReceiver", false, APP_MarineReceiver},
    {14, "14: APP_Widgets", "APP_Widgets", false, APP_Widgets},
};

// These two indexes lie outside kDemos, so PrintUsage doesn't list them; both take their input
// from the arguments after INDEX.
constexpr int kTextArgs = 41;
constexpr int kTextFile = 42;

void PrintUsage() {
    std::printf("Usage: PanelDemo INDEX\n");
    for (const DemoEntry& d : kDemos)
        std::printf("%d = %s\n", d.index, d.name);
}

void InstallSignals() {
    const int signals[] = {SIGABRT, SIGTERM, SIGINT};
    for (int s : signals) {
        struct sigaction action;
        // Zeroing leaves sa_flags at 0, so SA_RESTART is off and a blocking call that a signal
        // interrupts may fail with EINTR.
        std::memset(&action, 0, sizeof action);
        action.sa_handler = MCU_OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
}

} // namespace

void PanelDemo_PrintUsage() {
    PrintUsage();
}

int PanelDemo_Main(int argc, char** argv) {
    // Lines reach a pipe in order even when a signal ends the program.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        std::printf("Need INDEX, argc = %d\n", argc);
        PrintUsage();
        return -1;
    }
    // Text without leading digits becomes 0, which matches no entry and ends in the usage text
    // with -2.
    int index = int(std::strtol(argv[1], nullptr, 10));
    const DemoEntry* demo = nullptr;
    for (const DemoEntry& d : kDemos)
        if (d.index == index) demo = &d;
    // demo stays null for 41 and 42; bounded lets them past the unknown-index exit, and they never
    // reach the last branch below, which dereferences demo.
    bool bounded = index == kTextArgs || index == kTextFile;
    if (bounded) {
        std::printf("exit on error");
    } else if (!demo) {
        std::printf("Index = %d\n", index);
        PrintUsage();
        return -2;
    }

    // Installed before MCU_Init, so a signal during start-up already reaches MCU_OnSignal.
    InstallSignals();
    MCU_Init(BusProgram::PanelDemo);
    if (!MCU_ChipBringUp(bounded)) return 1;

    if (index == kTextArgs) {
        std::printf("4: APP_Text: show cmd line strings\n");
        // argc is at least 2 here, so the count is 0 or more; argv + 2 skips the program name and
        // INDEX.
        APP_TextLines(argc - 2, argv + 2);
    } else if (index == kTextFile) {
        // Without a file name there is nothing to open: the not-found path.
        const char* file = argc > 2 ? argv[2] : "";
        std::printf("4: APP_Text: show strings from file %s\n", file);
        APP_TextFile(file);
    } else {
        std::printf("%s\n", demo->line);
        if (demo->calibrate) APP_TouchCalibrate();
        demo->run();
    }
    std::printf("End of main()\n");
    return 0;
}
