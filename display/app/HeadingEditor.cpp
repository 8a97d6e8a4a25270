// Heading offset: one row "+ddd.dd" within -180.00 .. +180.00.

#include "CommandLines.h"
#include "DigitRow.h"
#include "ScreenEditors.h"

#include <cstdlib>

namespace {

constexpr int kSignField = 0;
constexpr int kFieldCount = 6;
constexpr double kLimit = 180.0;

// Hundreds, tens, units, tenths, hundredths of "+ddd.dd".
const uint8_t kDigitPositions[] = {1, 2, 3, 5, 6};
// The positions leave out character 4, the decimal point, so digit index 3 lands on character 5,
// the tenths.
const DigitText kOffset{kDigitPositions, 5, Range180};

} // namespace

void HeadingEditor_Load(const DisplayState& state) {
    HeadingEditor& edit = editorValues.heading;
    // The row has room for exactly seven characters and the NUL: an offset of -5.5 becomes
    // "-005.50".
    DigitRow_Format(edit.row, sizeof edit.row, "%+07.2f", state.headingOffset, -kLimit, kLimit);
    navigation.focusIndex[kConfigHeading] = kSignField;
}

int HeadingEditor_Step(char key, const DisplayState&) {
    HeadingEditor& edit = editorValues.heading;
    const int field = navigation.focusIndex[kConfigHeading];
    const int delta = Key_Step(key);
    if (delta == 0 || field < 0 || field >= kFieldCount) return kEditNothing;
    const EditSnapshot<HeadingEditor> before(edit);
    // Field 0 is the sign, so digit fields are shifted down by one: field 4 steps digit index 3,
    // the tenths.
    if (field == kSignField)
        Sign_Toggle(&edit.row[0]);
    else
        DigitText_Step(edit.row, kOffset, field - 1, delta, 0);
    return before.Effect(edit);
}

void HeadingEditor_Commit(const DisplayState&) {
    CommandSends sends;
    // The row text is the only edited value; strtod turns it back into a number here.
    if (Command_HeadingOffset(std::strtod(editorValues.heading.row, nullptr), &sends) == 0)
        CommandSends_Send(sends);
}
