// GNSS: PPS mode and elevation mask.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cmath>

namespace {

constexpr int kFieldPps = 0;
constexpr int kFieldElevation = 1;
constexpr int kPpsPos = 0;
constexpr int kPpsNeg = 1;
constexpr int kPpsOff = 2;
constexpr int kPpsCount = 3;
constexpr float kElevationMax = 90.0f;

} // namespace

// Only the first letter of ppsConfig is looked at, so an empty or unknown text selects the off
// entry. The focus goes back to the PPS field on every load.
void GnssEditor_Load(const DisplayState& state) {
    GnssEditor& edit = editorValues.gnss;
    switch (state.ppsConfig[0]) {
    case 'P':
        edit.ppsIndex = kPpsPos;
        break;
    case 'N':
        edit.ppsIndex = kPpsNeg;
        break;
    default:
        edit.ppsIndex = kPpsOff;
        break;
    }
    // A mask that is not a number would never step back into range.
    edit.elevationMask = std::isfinite(state.elevationMask) ? state.elevationMask : 0.0f;
    navigation.focusIndex[kConfigGnss] = kFieldPps;
}

int GnssEditor_Step(char key, const DisplayState&) {
    GnssEditor& edit = editorValues.gnss;
    const int delta = Key_Step(key);
    if (delta == 0) return kEditNothing;
    // Taken before the switch changes the record, so that Effect can weigh the edited values
    // against the old ones.
    const EditSnapshot<GnssEditor> before(edit);
    switch (navigation.focusIndex[kConfigGnss]) {
    case kFieldPps:
        edit.ppsIndex = Index_Wrap(edit.ppsIndex + delta, kPpsCount);
        break;
    case kFieldElevation:
        edit.elevationMask += static_cast<float>(delta);
        // Wraps at both ends: 0 stepped down gives -1 and becomes 90, and 90 stepped up gives 91
        // and becomes 0.
        if (edit.elevationMask < 0.0f)
            edit.elevationMask = kElevationMax;
        else if (edit.elevationMask > kElevationMax)
            edit.elevationMask = 0.0f;
        break;
    default:
        break;
    }
    return before.Effect(edit);
}

void GnssEditor_Commit(const DisplayState&) {
    const GnssEditor& edit = editorValues.gnss;
    CommandSends sends;
    // Nothing is sent unless Command_Gnss returns 0.
    if (Command_Gnss(edit.ppsIndex, edit.elevationMask, &sends) == 0) CommandSends_Send(sends);
}
