// Base station position: latitude "+dd.ddddddd", longitude "+ddd.ddddddd"
// and height "+dddd.ddd", each sign and digit a field of its own.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cstdlib>

namespace {

// Latitude has a sign and 9 digits (fields 0 to 9), longitude a sign and 10 (10 to 20), height a
// sign and 7 (21 to 28); the decimal points take no field.
constexpr int kFieldCount = 29;
constexpr double kLatitudeLimit = 90.0;
constexpr double kLongitudeLimit = 180.0;
constexpr double kHeightLowest = -1000.0;
constexpr double kHeightHighest = 9999.999;

// Tens 0..9; at 90 every further digit is 0.
DigitLimits LatitudeRange(const int* digits, int index, int) {
    if (index == 0) return {0, 9};
    return {0, digits[0] == 9 ? 0 : 9};
}

// Below zero the thousands stop at 1 and -1000 takes no further digits.
DigitLimits HeightRange(const int* digits, int index, int negative) {
    if (!negative) return {0, 9};
    if (index == 0) return {0, 1};
    // Thousands 0 leaves the other digits free, down to -0999.999; thousands 1 pins them to 0.
    return {0, digits[0] == 1 ? 0 : 9};
}

// Positions of the digits in each text; the gaps are the sign at 0 and the decimal point, at 3, 4
// and 5 in the three rows.
const uint8_t kLatitudeDigits[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
const uint8_t kLongitudeDigits[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kHeightDigits[] = {1, 2, 3, 4, 6, 7, 8};

struct Row {
    int firstField; // the sign; the digits follow
    DigitText number;
};

const Row kRows[] = {
    {0, {kLatitudeDigits, 9, LatitudeRange}},
    {10, {kLongitudeDigits, 10, Range180}},
    {21, {kHeightDigits, 7, HeightRange}},
};

char* RowText(BaseStationEditor& edit, int row) {
    switch (row) {
    case 0:
        return edit.latitude;
    case 1:
        return edit.longitude;
    default:
        return edit.height;
    }
}

} // namespace

void BaseStationEditor_Load(const DisplayState& state) {
    BaseStationEditor& edit = editorValues.baseStation;
    const double* position = state.rtkBasePosition;
    // Zero padding and the forced sign give a fixed 11 characters, so the digit positions in the
    // tables hold: 5.5 becomes +05.5000000.
    DigitRow_Format(edit.latitude, sizeof edit.latitude, "%+011.7f", position[0], -kLatitudeLimit,
                    kLatitudeLimit);
    DigitRow_Format(edit.longitude, sizeof edit.longitude, "%+012.7f", position[1],
                    -kLongitudeLimit, kLongitudeLimit);
    DigitRow_Format(edit.height, sizeof edit.height, "%+09.3f", position[2], kHeightLowest,
                    kHeightHighest);
    navigation.focusIndex[kConfigBaseStation] = 0;
}

int BaseStationEditor_Step(char key, const DisplayState&) {
    const int field = navigation.focusIndex[kConfigBaseStation];
    if (field < 0 || field >= kFieldCount) return kEditNothing;
    if (Key_IsSideways(key)) return Editor_MoveFocus(kConfigBaseStation, key);
    const int delta = Key_UpDown(key);
    if (delta == 0) return kEditNothing;

    BaseStationEditor& edit = editorValues.baseStation;
    const EditSnapshot<BaseStationEditor> before(edit);
    int row = 0;
    // Finds the last row that starts at or before the field. Field 12 passes 10 but not 21, so it
    // is in row 1, and 12 - 10 - 1 = 1 picks the second longitude digit.
    while (row + 1 < 3 && field >= kRows[row + 1].firstField)
        ++row;
    char* text = RowText(edit, row);
    const DigitText& number = kRows[row].number;
    // Up and down do the same on a sign field: delta isn't used.
    if (field == kRows[row].firstField) {
        // The sign can change the height's limits.
        Sign_Toggle(&text[0]);
        DigitText_Fit(text, number, text[0] == '-');
    } else {
        DigitText_Step(text, number, field - kRows[row].firstField - 1, delta, text[0] == '-');
    }
    return before.Effect(edit);
}

void BaseStationEditor_Commit(const DisplayState& state) {
    BaseStationEditor& edit = editorValues.baseStation;
    // The two rtk texts come from the display state, not from this editor, which supplies the
    // three numbers. Nothing is sent when the command can't be built.
    BaseStationCommand values{state.rtkText1, state.rtkText2, std::strtod(edit.latitude, nullptr),
                              std::strtod(edit.longitude, nullptr),
                              std::strtod(edit.height, nullptr)};
    CommandSends sends;
    if (Command_BaseStation(values, &sends) == 0) CommandSends_Send(sends);
}
