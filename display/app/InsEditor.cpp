// INS offsets: twelve rows "+ddd.ddd".  Values 1..6 and 10..12 are lever
// arms within +-100.000; values 7..9 are rotations within +-180.00 whose
// third decimal is not edited.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cstdlib>

namespace {

constexpr int kFirstAngleRow = 6;
constexpr int kLastAngleRow = 8;
constexpr int kLeverFieldsPerRow = 7;                                 // sign and six digits
constexpr int kAngleFieldsPerRow = 6;                                 // sign and five digits
// Field numbers run through the rows in order, and the angle rows are one field shorter. The
// starts of the three blocks are therefore 0, 42 and 60, and a change to a row's field count moves
// all later fields.
constexpr int kFirstAngleField = kFirstAngleRow * kLeverFieldsPerRow; // 42
constexpr int kFirstLateLeverField = kFirstAngleField + 3 * kAngleFieldsPerRow; // 60
constexpr int kFieldCount = kFirstLateLeverField + 3 * kLeverFieldsPerRow;      // 81
constexpr double kLeverLimit = 100.0;
constexpr double kAngleLimit = 180.0;

// Hundreds 0..1; at 100 every further digit is 0.
DigitLimits Range100(const int* digits, int index, int) {
    if (index == 0) return {0, 1};
    return {0, digits[0] == 1 ? 0 : 9};
}

const uint8_t kDigitPositions[] = {1, 2, 3, 5, 6, 7};
const DigitText kLever{kDigitPositions, 6, Range100};
// Shares the six positions with the lever rows, but an angle row has only six fields including the
// sign, so the digit index stops at 4 and the third decimal is never stepped.
const DigitText kAngle{kDigitPositions, 6, Range180};

bool IsAngleRow(int row) {
    return row >= kFirstAngleRow && row <= kLastAngleRow;
}

struct RowField {
    int row;
    int index; // 0 sign, then the digits
};

// Turns a screen-wide field number into a row and a place in it. Field 41 is row 5, index 6; field
// 45 is 3 past 42, so row 6, index 3; field 61 is 1 past 60, so row 9, index 1. The caller must
// have checked the range first.
RowField FieldOf(int field) {
    if (field < kFirstAngleField) return {field / kLeverFieldsPerRow, field % kLeverFieldsPerRow};
    if (field < kFirstLateLeverField) {
        int f = field - kFirstAngleField;
        return {kFirstAngleRow + f / kAngleFieldsPerRow, f % kAngleFieldsPerRow};
    }
    int f = field - kFirstLateLeverField;
    return {kLastAngleRow + 1 + f / kLeverFieldsPerRow, f % kLeverFieldsPerRow};
}

} // namespace

void InsEditor_Load(const DisplayState& state) {
    InsEditor& edit = editorValues.ins;
    for (int row = 0; row < kInsOffsetCount; ++row) {
        double limit = IsAngleRow(row) ? kAngleLimit : kLeverLimit;
        // Eight characters and the NUL fill the row exactly: 12.5 becomes "+012.500".
        DigitRow_Format(edit.rows[row], sizeof edit.rows[row], "%+08.3f", state.insOffsets[row],
                        -limit, limit);
    }
    navigation.focusIndex[kConfigIns] = 0;
}

int InsEditor_Step(char key, const DisplayState&) {
    const int field = navigation.focusIndex[kConfigIns];
    if (field < 0 || field >= kFieldCount) return kEditNothing;
    // Left and right walk between fields even in edit mode, so they return before a snapshot is
    // taken; only up and down change a value.
    if (Key_IsSideways(key)) return Editor_MoveFocus(kConfigIns, key);
    const int delta = Key_UpDown(key);
    if (delta == 0) return kEditNothing;

    InsEditor& edit = editorValues.ins;
    const EditSnapshot<InsEditor> before(edit);
    const RowField at = FieldOf(field);
    char* row = edit.rows[at.row];
    if (at.index == 0)
        Sign_Toggle(&row[0]);
    else
        DigitText_Step(row, IsAngleRow(at.row) ? kAngle : kLever, at.index - 1, delta, 0);
    return before.Effect(edit);
}

void InsEditor_Commit(const DisplayState&) {
    // The twelve offsets go out as one set, including rows that were not edited.
    double offsets[kInsOffsetCount];
    for (int row = 0; row < kInsOffsetCount; ++row)
        offsets[row] = std::strtod(editorValues.ins.rows[row], nullptr);
    CommandSends sends;
    if (Command_InsSpan(offsets, &sends) == 0) CommandSends_Send(sends);
}
