// The unit's switches: radios and logging, the two one-shot actions, the
// panel brightness and the receiver's role.

#include <cstdio>

#include "EditorValues.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

// The numbers 0 to 7 serve both as text slots and as field numbers in ConfigPage_SetField, so
// renumbering a field changes both. The title comes after them and is not a field.
enum SystemField : int8_t {
    kWifiField = 0,
    kAntenna1Field = 1,
    kAntenna2Field = 2,
    kLoggingField = 3,
    kFactoryResetField = 4,
    kDeleteLogsField = 5,
    kBrightnessField = 6,
    kRtkModeField = 7,
    kTitleSlot = 8,
};

const char kTitle[] = "SYSTEM CONFIG";
constexpr int kRover = 1;

// Written as caption and field pairs, the field 25 pixels below its caption. The upper line has
// four cells of 80 pixels and the lower ones two of 160, each filling the width of 320.
constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),          row::Caption(0, 85, 80, 20, "Wi-Fi"),
    row::Field(0, 110, 80, 20, kWifiField),          row::Caption(80, 85, 80, 20, "ANT1"),
    row::Field(80, 110, 80, 20, kAntenna1Field),     row::Caption(160, 85, 80, 20, "ANT2"),
    row::Field(160, 110, 80, 20, kAntenna2Field),    row::Caption(240, 85, 80, 20, "LOGGING"),
    row::Field(240, 110, 80, 20, kLoggingField),     row::Caption(0, 135, 160, 20, "Factory Reset"),
    row::Field(0, 160, 160, 20, kFactoryResetField), row::Caption(160, 135, 160, 20, "Delete Logs"),
    row::Field(160, 160, 160, 20, kDeleteLogsField), row::Caption(0, 185, 160, 20, "Brightness"),
    row::Field(0, 210, 160, 20, kBrightnessField),   row::Caption(160, 185, 160, 20, "RTK MODE"),
    row::Field(160, 210, 160, 20, kRtkModeField),    row::Background(),
};
constexpr PageTable kTable = MakePageTable("SystemConfigPage", kRows);

const char* OnOff(int flag) {
    // The trailing blank makes both answers three characters long.
    return flag ? "ON " : "OFF";
}
const char* YesNo(int flag) {
    return flag ? "YES" : "NO ";
}

} // namespace

Page* SystemConfigPage_Create() {
    return Page_Create(kTable);
}

// The values come from the editor's record and not from the display state, which is why that
// parameter has no name.
void SystemConfigPage_Refresh(Page* page, const DisplayState&) {
    // When this returns false, no field is written.
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    const SystemEditor& system = editorValues.system;
    const int screen = kConfigSystem;
    // Any nonzero flag reads as ON, and in the two action fields as YES.
    ConfigPage_SetField(page, screen, kWifiField, OnOff(system.wifi));
    ConfigPage_SetField(page, screen, kAntenna1Field, OnOff(system.antenna1));
    ConfigPage_SetField(page, screen, kAntenna2Field, OnOff(system.antenna2));
    ConfigPage_SetField(page, screen, kLoggingField, OnOff(system.logging));
    ConfigPage_SetField(page, screen, kFactoryResetField, YesNo(system.factoryReset));
    ConfigPage_SetField(page, screen, kDeleteLogsField, YesNo(system.deleteLogs));
    // Static because the label keeps pointing at the buffer after the return. Six bytes hold
    // "100%" and its NUL with one to spare; snprintf cuts a longer number.
    static char brightness[6];
    std::snprintf(brightness, sizeof brightness, "%d%%", system.brightnessPercent);
    ConfigPage_SetField(page, screen, kBrightnessField, brightness);
    // Rover only at 1, as the commit sends it.
    ConfigPage_SetField(page, screen, kRtkModeField, system.rtkMode == kRover ? "ROVER" : "BASE");
}
