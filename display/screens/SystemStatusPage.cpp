// System health: Wi-Fi, the two antennas, logging, storage and brightness.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ScreenSet.h"

namespace {

enum SystemSlot : int8_t { kTitle, kWifi, kAntenna1, kAntenna2, kLogging, kUsedSpace, kBrightness };

const PageRow kRows[] = {
    row::Title(0, 35, 318, 50, kTitle),        row::Caption(0, 85, 160, 20, "Wi-Fi"),
    row::Value(0, 110, 160, 20, kWifi),        row::Caption(160, 85, 80, 20, "ANT1"),
    row::Value(160, 110, 80, 20, kAntenna1),   row::Caption(240, 85, 80, 20, "ANT2"),
    row::Value(240, 110, 80, 20, kAntenna2),   row::Caption(0, 135, 160, 20, "Logging"),
    row::Value(0, 160, 160, 20, kLogging),     row::Caption(160, 135, 160, 20, "Used Space"),
    row::Value(160, 160, 160, 20, kUsedSpace), row::Caption(0, 185, 320, 20, "Brightness"),
    row::Value(0, 210, 320, 20, kBrightness),  row::Background(),
};
const PageTable kTable = MakePageTable("SystemStatusPage", kRows);

// Looks for the antenna's name anywhere in the status text, so one text can report both antennas,
// one or neither. An empty text gives OFF. The answers are literals and need no buffer.
const char* AntennaText(const char* status, const char* antenna) {
    return std::strstr(status, antenna) ? "ON " : "OFF";
}

// The backlight duty (0..128) as a rounded percentage; dim values read as 0.
int BrightnessPercent(int duty) {
    // A duty of 64 gives 50 and 128 gives 100. At the lower end 12 gives 9.4, rounded to 9 and
    // shown as 0, while 13 gives 10.2 and shows as 10.
    const int percent = static_cast<int>(std::lround(duty / 128.0 * 100.0));
    return percent <= 9 ? 0 : percent;
}

} // namespace

Page* SystemStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "SYSTEM STATUS");
    return page;
}

void SystemStatusPage_Refresh(Page* page, const DisplayState& state) {
    // A hidden page keeps its old texts; they are renewed at the first refresh after it becomes
    // active.
    if (!Page_IsActive(page)) return;

    // Static because the labels keep pointing at the buffers after the return.
    static char wifi[32], logging[32], usedSpace[32], brightness[32];
    std::snprintf(wifi, sizeof wifi, "%.31s", state.wifiStatus);
    Page_SetText(page, kWifi, wifi);
    Page_SetText(page, kAntenna1, AntennaText(state.antennaStatus, "RF1"));
    Page_SetText(page, kAntenna2, AntennaText(state.antennaStatus, "RF2"));
    std::snprintf(logging, sizeof logging, "%.31s", state.logStatus);
    Page_SetText(page, kLogging, logging);
    // Used and total storage.
    const double used = state.dataLog[1];
    // The total is not stored but added up from two entries: 12.3 used and 19.7 in dataLog[2] give
    // " 12.3/ 32.0GB". The width of 5 pads short numbers with blanks.
    std::snprintf(usedSpace, sizeof usedSpace, "%5.1f/%5.1fGB", used, used + state.dataLog[2]);
    Page_SetText(page, kUsedSpace, usedSpace);
    std::snprintf(brightness, sizeof brightness, "%d%%", BrightnessPercent(state.brightness));
    Page_SetText(page, kBrightness, brightness);
}
