// Position configuration (rover): correction source and format, NTRIP caster
// address and port, mount point.

#include "CommandLines.h"
#include "CommandValueLists.h"
#include "DigitRow.h"
#include "IpText.h"
#include "ScreenEditors.h"

namespace {

// The values are ordered so that PositionEditor_Step can sort fields with <= tests: twelve address
// digits at 2 to 13, then five port digits at 14 to 18.
enum PositionField : int {
    kFieldFormat = 0,
    kFieldSource = 1,
    kFieldFirstAddressDigit = 2,
    kFieldLastAddressDigit = 13,
    kFieldFirstPortDigit = 14,
    kFieldLastPortDigit = 18,
    kFieldMountPoint = 19,
};

constexpr int kSourceUhf = 0;
constexpr int kSourceGsm = 1;
constexpr int kSourceNcom = 3;
constexpr int kSourceCount = 4;
constexpr int kFormatCount = 4;

// UHF can be a correction source only in role 1 and with the radio reported present.
bool UhfAvailable(const DisplayState& state) {
    return state.rtkMode == 1 && state.uhfPresent != 0;
}

void StepSource(PositionEditor& edit, int delta, const DisplayState& state) {
    edit.sourceIndex = Index_Wrap(edit.sourceIndex + delta, kSourceCount);
    // An unavailable UHF is skipped in the direction of travel: up from 3 wraps to 0 and moves on
    // to 1, down from 1 reaches 0 and moves on to 3.
    if (edit.sourceIndex == kSourceUhf && !UhfAvailable(state))
        edit.sourceIndex = delta > 0 ? kSourceGsm : kSourceNcom;
}

// An MSK beacon only carries RTCMV2, and RTCMV2 comes only from one.
void MatchFormatToSource(PositionEditor& edit) {
    // The source has the last word: a format stepped under MSK is set back, and RTCMV2 carried
    // over from MSK becomes 0 under another source.
    if (edit.sourceIndex == kCorrectionSourceMsk)
        edit.formatIndex = kCorrectionFormatRtcmV2;
    else if (edit.formatIndex == kCorrectionFormatRtcmV2)
        edit.formatIndex = 0;
}

} // namespace

void PositionEditor_Load(const DisplayState& state) {
    PositionEditor& edit = editorValues.position;
    switch (state.correctionSource[0]) {
    case 'U':
        // A reported UHF source that is not available loads as GSM, so the editor never opens on a
        // choice that stepping would refuse.
        edit.sourceIndex = UhfAvailable(state) ? kSourceUhf : kSourceGsm;
        break;
    case 'G':
        edit.sourceIndex = kSourceGsm;
        break;
    case 'M':
        edit.sourceIndex = kCorrectionSourceMsk;
        break;
    // Any other first letter loads as NCOM.
    default:
        edit.sourceIndex = kSourceNcom;
        break;
    }
    // A format outside the list could never be committed.
    int format = state.correctionFormatIndex;
    edit.formatIndex = format >= 0 && format < kFormatCount ? format : 0;
    // Address and port are joined into one fixed-layout text, which lets the digit steps below
    // address characters by position.
    Ip_Format(Ip_Parse(state.ntripAddress, state.ntripPortText), edit.caster, sizeof edit.caster);
    edit.mountPointIndex = state.ntripMountPointIndex;
    // Editing opens on the source, field 1, although the format is field 0.
    navigation.focusIndex[kConfigPosition] = kFieldSource;
}

int PositionEditor_Step(char key, const DisplayState& state) {
    PositionEditor& edit = editorValues.position;
    const int field = navigation.focusIndex[kConfigPosition];
    const bool digitField = field >= kFieldFirstAddressDigit && field <= kFieldLastPortDigit;
    // On digits, left and right move the focus; on the list fields they fall through to Key_Step
    // and change the value.
    if (digitField && Key_IsSideways(key)) return Editor_MoveFocus(kConfigPosition, key);

    const int delta = digitField ? Key_UpDown(key) : Key_Step(key);
    if (delta == 0) return kEditNothing;
    // Taken before any change, so the result is judged after MatchFormatToSource has had its say.
    const EditSnapshot<PositionEditor> before(edit);
    if (field == kFieldFormat) {
        edit.formatIndex = Index_Wrap(edit.formatIndex + delta, kFormatCount);
        MatchFormatToSource(edit);
    } else if (field == kFieldSource) {
        StepSource(edit, delta, state);
        MatchFormatToSource(edit);
    } else if (field <= kFieldLastAddressDigit) {
        // Places count from the right: field 13 is place 0 and field 2 is place 11.
        Ip_StepDigit(edit.caster, kFieldLastAddressDigit - field, delta > 0);
    } else if (field <= kFieldLastPortDigit) {
        // The same rule for the port: field 18 is place 0 and field 14 is place 4.
        Port_StepDigit(edit.caster + kIpPortOffset, kFieldLastPortDigit - field, delta > 0);
    } else if (field == kFieldMountPoint) {
        // The reported count is limited to the table's capacity, so the index cannot step past the
        // stored mount points.
        int count = state.mountPointCount < kMountPointCapacity ? state.mountPointCount
                                                                : kMountPointCapacity;
        edit.mountPointIndex = Index_Wrap(edit.mountPointIndex + delta, count);
    }
    return before.Effect(edit);
}

// Nothing is sent unless Command_Position returns 0; the edited values stay as they are either
// way.
void PositionEditor_Commit(const DisplayState&) {
    const PositionEditor& edit = editorValues.position;
    CommandSends sends;
    PositionCommand values{edit.sourceIndex, edit.formatIndex, edit.caster, edit.mountPointIndex};
    if (Command_Position(values, &sends) == 0) CommandSends_Send(sends);
}
