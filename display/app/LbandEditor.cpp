// L-band: manual or automatic tracking, manual baud and frequency
// 1525.0000 .. 1559.0000 MHz as six digits above 1500 MHz.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cmath>

namespace {

constexpr int kFieldManual = 0;
constexpr int kFieldBaud = 1;
constexpr int kFieldFirstDigit = 2;
constexpr int kFieldCount = kFieldFirstDigit + kFrequencyDigitCount;
constexpr int kBaudCount = 4;
constexpr double kBaseMhz = 1500.0;
constexpr long kLowestDigits = 250000;  // 1525.0000 MHz
constexpr long kHighestDigits = 590000; // 1559.0000 MHz

// Tens of MHz 2..5; at 152x the units start at 5; at 1559 no decimals.
DigitLimits FrequencyRange(const int* digits, int index, int) {
    if (index == 0) return {2, 5};
    if (index == 1) return {digits[0] == 2 ? 5 : 0, 9};
    return {0, digits[0] == 5 && digits[1] == 9 ? 0 : 9};
}

// Gives the place in the four-entry baud list, which runs from the fastest rate down.
int BaudIndex(int baud) {
    switch (baud) {
    case 2400:
        return 1;
    case 1200:
        return 2;
    case 600:
        return 3;
    default:
        return 0; // 4800 and anything unknown
    }
}

// Fills from the last digit backwards, keeping leading zeros. 1527.5 MHz arrives as 275000 and
// becomes 2, 7, 5, 0, 0, 0; DigitsValue is the inverse.
void SetDigits(int (&digits)[kFrequencyDigitCount], long value) {
    for (int i = kFrequencyDigitCount - 1; i >= 0; --i, value /= 10)
        digits[i] = value % 10;
}

int DigitsValue(const int (&digits)[kFrequencyDigitCount]) {
    int value = 0;
    for (int digit : digits)
        value = value * 10 + digit;
    return value;
}

} // namespace

void LbandEditor_Load(const DisplayState& state) {
    LbandEditor& edit = editorValues.lband;
    // Any first letter other than 'A' counts as manual, and so does an empty mode text.
    edit.manual = state.lbandMode[0] != 'A' ? 1 : 0;
    edit.baudIndex = BaudIndex(state.lbandManualBaud);
    // Outside the band (nothing reported yet is 0 MHz) the nearer end is shown.
    double tenThousandths = std::round((state.lbandManualFrequency - kBaseMhz) * 10000.0);
    // The clamp is done in floating point before the cast, because converting a double that does
    // not fit a long is undefined. A report of 0 MHz gives -15000000 and is raised to 250000. An
    // infinite or NaN value takes the same low end.
    long value =
        std::isfinite(tenThousandths)
            ? static_cast<long>(std::fmax(std::fmin(tenThousandths, kHighestDigits), kLowestDigits))
            : kLowestDigits;
    SetDigits(edit.digits, value);
    // Starting on the manual field means that the first edit key toggles the mode, not a digit.
    navigation.focusIndex[kConfigLband] = kFieldManual;
}

int LbandEditor_Step(char key, const DisplayState&) {
    LbandEditor& edit = editorValues.lband;
    const int field = navigation.focusIndex[kConfigLband];
    if (field < 0 || field >= kFieldCount) return kEditNothing;
    const bool digitField = field >= kFieldFirstDigit;
    // On a digit, left and right move to a neighbouring field, leaving up and down to change it.
    // The first two fields pass the key to Key_Step instead.
    if (digitField && Key_IsSideways(key)) return Editor_MoveFocus(kConfigLband, key);
    const int delta = digitField ? Key_UpDown(key) : Key_Step(key);
    if (delta == 0) return kEditNothing;

    const EditSnapshot<LbandEditor> before(edit);
    // A two-way choice, so the direction of the step does not matter.
    if (field == kFieldManual)
        edit.manual = edit.manual ? 0 : 1;
    else if (field == kFieldBaud)
        edit.baudIndex = Index_Wrap(edit.baudIndex - delta, kBaudCount); // up is 4800 -> 600
    else
        Digits_Step(edit.digits, kFrequencyDigitCount, field - kFieldFirstDigit, delta,
                    FrequencyRange, 0);
    return before.Effect(edit);
}

void LbandEditor_Commit(const DisplayState&) {
    const LbandEditor& edit = editorValues.lband;
    CommandSends sends;
    // Baud and digits are handed over in automatic mode too, with the six digits joined into
    // ten-thousandths of a MHz above 1500.
    if (Command_Lband(edit.manual != 0, edit.baudIndex, DigitsValue(edit.digits), &sends) == 0)
        CommandSends_Send(sends);
}
