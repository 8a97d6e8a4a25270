// MSK beacon: automatic or manual tracking and the beacon frequency
// 283.5 .. 325.0 kHz in half-kHz steps, held in tenths of a kHz.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cmath>

namespace {

constexpr int kFieldManual = 0;
constexpr int kFieldFrequency = 1;
constexpr int kStepTenths = 5;
constexpr int kLowestTenths = 2835;
constexpr int kHighestTenths = 3250;
constexpr float kLoadableTenths = 1e8f; // beyond this the report is garbage

} // namespace

void MskEditor_Load(const DisplayState& state) {
    MskEditor& edit = editorValues.msk;
    // An empty or unknown mode text counts as manual, since only a leading 'A' means automatic.
    edit.manual = state.mskMode[0] != 'A' ? 1 : 0;
    float tenths = state.mskFrequencyKhz * 10.0f;
    // The comparison is false for NaN as well as for huge values, so both end as 0 and the
    // conversion to int stays in range. A report of 283.5 kHz becomes 2835.
    edit.frequencyTenths =
        std::fabs(tenths) < kLoadableTenths ? static_cast<int>(std::lround(tenths)) : 0;
    navigation.focusIndex[kConfigMsk] = kFieldManual;
}

int MskEditor_Step(char key, const DisplayState&) {
    MskEditor& edit = editorValues.msk;
    const int delta = Key_Step(key);
    if (delta == 0) return kEditNothing;
    const EditSnapshot<MskEditor> before(edit);
    switch (navigation.focusIndex[kConfigMsk]) {
    case kFieldManual:
        edit.manual = edit.manual ? 0 : 1;
        break;
    case kFieldFrequency:
        edit.frequencyTenths += delta * kStepTenths;
        // Wraps at the band ends: 3250 plus 5 is 3255 and becomes 2835. A loaded 0 is below the
        // band, so its first step in either direction lands on 3250.
        if (edit.frequencyTenths < kLowestTenths)
            edit.frequencyTenths = kHighestTenths;
        else if (edit.frequencyTenths > kHighestTenths)
            edit.frequencyTenths = kLowestTenths;
        break;
    default:
        break;
    }
    return before.Effect(edit);
}

void MskEditor_Commit(const DisplayState&) {
    const MskEditor& edit = editorValues.msk;
    CommandSends sends;
    // The frequency is passed along even when tracking is automatic.
    if (Command_Msk(edit.manual != 0, edit.frequencyTenths, &sends) == 0) CommandSends_Send(sends);
}
