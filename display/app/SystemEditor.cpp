// System settings: radios, antennas, logging, the one-shot factory reset
// and log deletion, the unit's role and the backlight.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cmath>
#include <cstring>

namespace {

// The numbers are focus positions in navigation.focusIndex[kConfigSystem], by which
// SystemEditor_Step picks the value to change. The GSM state has no position: it is loaded and
// sent back unchanged by the step.
enum SystemField : int {
    kFieldWifi = 0,
    kFieldAntenna1 = 1,
    kFieldAntenna2 = 2,
    kFieldLogging = 3,
    kFieldFactoryReset = 4,
    kFieldDeleteLogs = 5,
    kFieldBrightness = 6,
    kFieldRtkMode = 7,
};

constexpr int kBrightnessStep = 10;
constexpr int kBrightnessMax = 100;
constexpr int kBrightnessDutyFull = 128;
constexpr int kBrightnessPercentMin = 10; // anything lower reads as off

// "ON"/"on" as the second letter, as the service writes the radio states.
bool SaysOn(const char* text) {
    // Testing the first letter keeps an empty text from being read past its terminator. "OFF" has
    // an F in second place and counts as off.
    return text[0] != '\0' && (text[1] == 'N' || text[1] == 'n');
}

// Rounds to the nearest whole percent: duty 64 gives 50, and 50 gives 39. Duty 12 comes to 9 and
// is shown as 0, while 13 gives 10.
int BrightnessPercent(int duty) {
    int percent = static_cast<int>(std::lround(duty * 100.0 / kBrightnessDutyFull));
    if (percent < kBrightnessPercentMin) return 0;
    // A duty above full scale still shows as a percentage.
    return percent > kBrightnessMax ? kBrightnessMax : percent;
}

void Toggle(int& flag) {
    flag = flag ? 0 : 1;
}

} // namespace

void SystemEditor_Load(const DisplayState& state) {
    SystemEditor& edit = editorValues.system;
    edit.wifi = SaysOn(state.wifiStatus);
    edit.gsm = SaysOn(state.gsmStatus);
    edit.antenna1 = std::strstr(state.antennaStatus, "RF1") != nullptr;
    edit.antenna2 = std::strstr(state.antennaStatus, "RF2") != nullptr;
    edit.logging = std::strstr(state.logStatus, "ENABLE") != nullptr ||
                   std::strstr(state.logStatus, "ON") != nullptr;
    // The one-shot actions start switched off at each load, so a choice made earlier is not
    // carried into the next commit.
    edit.factoryReset = 0;
    edit.deleteLogs = 0;
    edit.rtkMode = state.rtkMode == 1 ? 1 : 0;
    edit.brightnessPercent = BrightnessPercent(state.brightness);
    navigation.focusIndex[kConfigSystem] = kFieldWifi;
}

int SystemEditor_Step(char key, const DisplayState&) {
    SystemEditor& edit = editorValues.system;
    const int delta = Key_Step(key);
    if (delta == 0) return kEditNothing;
    // Must be taken before the switch, since the return value is worked out from this earlier
    // state and the edited one.
    const EditSnapshot<SystemEditor> before(edit);
    switch (navigation.focusIndex[kConfigSystem]) {
    case kFieldWifi:
        Toggle(edit.wifi);
        break;
    case kFieldAntenna1:
        Toggle(edit.antenna1);
        break;
    case kFieldAntenna2:
        Toggle(edit.antenna2);
        break;
    case kFieldLogging:
        Toggle(edit.logging);
        break;
    case kFieldFactoryReset:
        Toggle(edit.factoryReset);
        break;
    case kFieldDeleteLogs:
        Toggle(edit.deleteLogs);
        break;
    case kFieldRtkMode:
        Toggle(edit.rtkMode);
        break;
    case kFieldBrightness:
        // Both ends wrap: 100 plus 10 becomes 0, and 0 minus 10 becomes 100. A loaded 39 is not a
        // multiple of the step, so it goes down through 29, 19 and 9 before -1 turns into 100.
        edit.brightnessPercent += delta * kBrightnessStep;
        if (edit.brightnessPercent < 0)
            edit.brightnessPercent = kBrightnessMax;
        else if (edit.brightnessPercent > kBrightnessMax)
            edit.brightnessPercent = 0;
        break;
    default:
        break;
    }
    return before.Effect(edit);
}

// Sends the whole page, so values that were not edited go out as they were loaded. Nothing is sent
// unless Command_System returns 0.
void SystemEditor_Commit(const DisplayState&) {
    const SystemEditor& edit = editorValues.system;
    SystemCommand values{};
    values.wifiOn = edit.wifi != 0;
    values.gsmOn = edit.gsm != 0;
    values.antenna1 = edit.antenna1 != 0;
    values.antenna2 = edit.antenna2 != 0;
    values.loggingOn = edit.logging != 0;
    values.factoryReset = edit.factoryReset != 0;
    values.deleteLogs = edit.deleteLogs != 0;
    values.rover = edit.rtkMode == 1;
    values.brightnessPercent = edit.brightnessPercent;
    CommandSends sends;
    if (Command_System(values, &sends) == 0) CommandSends_Send(sends);
}
