// UHF radio: mode (receive only), compatibility entry and frequency
// 410.0000 .. 475.0000 MHz as six digits above 400 MHz.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cmath>

namespace {

constexpr int kFieldMode = 0;
constexpr int kFieldCompat = 1;
// From here on each focus position stands for one frequency digit, so position 4 is digits[2], the
// tenths of a MHz.
constexpr int kFieldFirstDigit = 2;
constexpr int kFieldCount = kFieldFirstDigit + kFrequencyDigitCount;
constexpr int kNoCompat = -1;
constexpr double kBaseMhz = 400.0;
// Counted in steps of 0.0001 MHz above the base: 10 MHz times 10000 is 100000.
constexpr double kLowestDigits = 100000;  // 410.0000 MHz
constexpr double kHighestDigits = 750000; // 475.0000 MHz

// Tens of MHz 1..7; at 47x the units stop at 5; at 475 no decimals.
DigitLimits FrequencyRange(const int* digits, int index, int) {
    if (index == 0) return {1, 7};
    if (index == 1) return {0, digits[0] == 7 ? 5 : 9};
    return {0, digits[0] == 7 && digits[1] == 5 ? 0 : 9};
}

// Bounds the reported count to 0 up to the capacity, so that indexes checked against it cannot go
// beyond the capacity.
int CompatCount(const DisplayState& state) {
    if (state.uhfCompatCount < 0) return 0;
    return state.uhfCompatCount < kUhfCompatCapacity ? state.uhfCompatCount : kUhfCompatCapacity;
}

} // namespace

void UhfEditor_Load(const DisplayState& state) {
    UhfEditor& edit = editorValues.uhf;
    edit.modeIndex = 0;
    int compat = state.uhfCompatIndex;
    edit.compatIndex = compat >= 0 && compat < CompatCount(state) ? compat : kNoCompat;
    // Outside the band (nothing reported yet is 0 MHz) the nearer end is shown.
    double value = std::round((state.uhfFrequencyMhz - kBaseMhz) * 10000.0);
    // The finite test must come first: fmin returns its other operand for a NaN, which would show
    // 475 MHz. A report of 0 MHz gives -4000000 and is raised to 100000.
    value = std::isfinite(value) ? std::fmax(std::fmin(value, kHighestDigits), kLowestDigits)
                                 : kLowestDigits;
    long digits = static_cast<long>(value);
    // Filled from the last digit backwards: 433.92 MHz is 339200 and becomes 3 3 9 2 0 0.
    for (int i = kFrequencyDigitCount - 1; i >= 0; --i, digits /= 10)
        edit.digits[i] = digits % 10;
    navigation.focusIndex[kConfigUhf] = kFieldMode;
}

int UhfEditor_Step(char key, const DisplayState& state) {
    UhfEditor& edit = editorValues.uhf;
    const int field = navigation.focusIndex[kConfigUhf];
    if (field < 0 || field >= kFieldCount) return kEditNothing;
    const bool digitField = field >= kFieldFirstDigit;
    // Among the digits the sideways keys move the focus, so only up and down change a value there.
    if (digitField && Key_IsSideways(key)) return Editor_MoveFocus(kConfigUhf, key);
    const int delta = digitField ? Key_UpDown(key) : Key_Step(key);
    if (delta == 0) return kEditNothing;

    const EditSnapshot<UhfEditor> before(edit);
    if (field == kFieldCompat) {
        const int count = CompatCount(state);
        // With no entry chosen the index is -1, so a delta of 1 asks for entry 0. An empty list
        // has nothing to wrap around and keeps the no-choice value.
        edit.compatIndex = count > 0 ? Index_Wrap(edit.compatIndex + delta, count) : kNoCompat;
    } else if (digitField) {
        Digits_Step(edit.digits, kFrequencyDigitCount, field - kFieldFirstDigit, delta,
                    FrequencyRange, 0);
    }
    // The mode field has the one entry "Rx".
    return before.Effect(edit);
}

// Joins the digits again, the reverse of UhfEditor_Load: 3 3 9 2 0 0 becomes 339200, still counted
// from the base. The compatibility index may be -1 here, and nothing is sent unless Command_Uhf
// returns 0.
void UhfEditor_Commit(const DisplayState&) {
    const UhfEditor& edit = editorValues.uhf;
    int value = 0;
    for (int digit : edit.digits)
        value = value * 10 + digit;
    CommandSends sends;
    if (Command_Uhf(edit.modeIndex, value, edit.compatIndex, &sends) == 0) CommandSends_Send(sends);
}
