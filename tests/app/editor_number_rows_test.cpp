// Signed decimal rows edited digit by digit: heading offset, INS offsets and
// base station position.  Loads keep the row width, steps keep the limits,
// commits send the rows.

#include <cmath>

#include "editor_test_support.h"

namespace {

// ---------------------------------------------------------------- heading

struct HeadingCase {
    const char* name;
    double offset; // reported, loaded into the row
    int field;     // 0 sign, 1 hundreds ... 5 hundredths
    const char* keys;
    const char* expected;
};

class HeadingStepTest : public EditorTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingStepTest, StepsWithinPlusMinus180) {
    const HeadingCase& c = GetParam();
    state.headingOffset = c.offset;
    HeadingEditor_Load(state);
    Press(HeadingEditor_Step, kConfigHeading, c.field, c.keys);
    EXPECT_STREQ(editorValues.heading.row, c.expected);
}

const HeadingCase kHeadingCases[] = {
    {"TensUpReaches180", 175.5, 2, "u", "+180.00"},
    {"HundredsToggles", 75.5, 1, "u", "+175.50"},
    {"HundredsTogglesBack", 75.5, 1, "uu", "+075.50"},
    {"HundredsUpClearsTensOver8", 95.25, 1, "u", "+105.25"},
    {"TensWrapDownTo8At1xx", 100.0, 2, "d", "+180.00"},
    {"TensWrapUpFrom8At1xx", 180.0, 2, "u", "+100.00"},
    {"TensWrapFreelyBelow100", 90.0, 2, "u", "+000.00"},
    {"UnitsStuckAt180", 180.0, 3, "u", "+180.00"},
    {"HundredthsWrapDown", -12.3, 5, "d", "-012.39"},
    {"RightActsAsUp", 0.0, 3, "r", "+001.00"},
    {"LeftActsAsDown", 0.0, 3, "l", "+009.00"},
    {"SignToggles", -179.99, 0, "r", "+179.99"},
    {"OtherKeysIgnored", 12.0, 3, "xo", "+012.00"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeadingStepTest, ::testing::ValuesIn(kHeadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

using HeadingEditorTest = EditorTest;

// Fields are tied to character positions, so the row must keep its seven characters. Limiting
// comes before formatting, as -1e9 would otherwise widen it. NaN loads as zero, and 0.004 rounds
// to zero.
TEST_F(HeadingEditorTest, LoadKeepsTheRowWidth) {
    const struct {
        double offset;
        const char* row;
    } cases[] = {{5, "+005.00"},    {-179.99, "-179.99"}, {250, "+180.00"},
                 {-1e9, "-180.00"}, {NAN, "+000.00"},     {0.004, "+000.00"}};
    for (const auto& c : cases) {
        state.headingOffset = c.offset;
        navigation.focusIndex[kConfigHeading] = 4;
        HeadingEditor_Load(state);
        EXPECT_STREQ(editorValues.heading.row, c.row) << c.offset;
        EXPECT_EQ(navigation.focusIndex[kConfigHeading], 0);
    }
}

TEST_F(HeadingEditorTest, SidewaysKeysEditRatherThanMove) {
    HeadingEditor_Load(state);
    EXPECT_EQ(Press(HeadingEditor_Step, kConfigHeading, 2, "r"), kEditValueChanged);
    EXPECT_EQ(navigation.focusIndex[kConfigHeading], 2);
    // At the limit a decimal has no other allowed value, so the key reports nothing rather than a
    // change.
    state.headingOffset = 180;
    HeadingEditor_Load(state);
    EXPECT_EQ(Press(HeadingEditor_Step, kConfigHeading, 4, "u"), kEditNothing);
}

// Down lowers the tens digit from 7 to 6, so a negative offset moves towards zero. The row is sent
// as text, with its sign and padding.
TEST_F(HeadingEditorTest, CommitSendsTheEditedRow) {
    state.headingOffset = -170.99;
    HeadingEditor_Load(state);
    Press(HeadingEditor_Step, kConfigHeading, 2, "d");
    EXPECT_EQ(Committed(HeadingEditor_Commit), "@headingoffset,-160.99\n");
}

// ---------------------------------------------------------------- INS

using InsEditorTest = EditorTest;

// Rows 6 to 8 are the angles, limited to 180 either way; the others are lever arms, limited to
// 100. That is why 150 loads as +100.000 in row 2 but as +150.000 in row 6.
TEST_F(InsEditorTest, LoadClampsLeverArmsAndAngles) {
    const float offsets[kInsOffsetCount] = {1.5f, -2.25f, 150,    -150, 0, 0,
                                            150,  -200,   179.5f, 0,    0, 99.999f};
    std::copy(offsets, offsets + kInsOffsetCount, state.insOffsets);
    InsEditor_Load(state);
    EXPECT_STREQ(editorValues.ins.rows[0], "+001.500");
    EXPECT_STREQ(editorValues.ins.rows[1], "-002.250");
    EXPECT_STREQ(editorValues.ins.rows[2], "+100.000");
    EXPECT_STREQ(editorValues.ins.rows[3], "-100.000");
    EXPECT_STREQ(editorValues.ins.rows[6], "+150.000");
    EXPECT_STREQ(editorValues.ins.rows[7], "-180.000");
    EXPECT_STREQ(editorValues.ins.rows[8], "+179.500");
    EXPECT_STREQ(editorValues.ins.rows[11], "+099.999");
}

// Which row and character a field edits: lever-arm rows take seven fields,
// the three angle rows six.
struct InsFieldCase {
    const char* name;
    int field;
    int row;
    const char* expected;
};

class InsFieldTest : public EditorTest, public ::testing::WithParamInterface<InsFieldCase> {};

// Rows 0 to 5 take fields 0 to 41, the angle rows 42 to 59 and the last three rows 60 to 80. Field
// 47 is 42 + 5, the second decimal of row 6; an angle's third decimal has no field. The other rows
// are compared as well, so an edit that lands in the wrong row shows up.
TEST_P(InsFieldTest, FieldEditsItsRow) {
    const InsFieldCase& c = GetParam();
    InsEditor_Load(state);
    EXPECT_EQ(Press(InsEditor_Step, kConfigIns, c.field, "u"), kEditValueChanged);
    for (int row = 0; row < kInsOffsetCount; ++row)
        EXPECT_STREQ(editorValues.ins.rows[row], row == c.row ? c.expected : "+000.000") << row;
}

const InsFieldCase kInsFieldCases[] = {
    {"FirstSign", 0, 0, "-000.000"},           {"FirstThirdDecimal", 6, 0, "+000.001"},
    {"SecondSign", 7, 1, "-000.000"},          {"SixthThirdDecimal", 41, 5, "+000.001"},
    {"SeventhSign", 42, 6, "-000.000"},        {"SeventhSecondDecimal", 47, 6, "+000.010"},
    {"EighthHundreds", 48 + 1, 7, "+100.000"}, {"NinthSecondDecimal", 59, 8, "+000.010"},
    {"TenthSign", 60, 9, "-000.000"},          {"LastThirdDecimal", 80, 11, "+000.001"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InsFieldTest, ::testing::ValuesIn(kInsFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct InsLimitCase {
    const char* name;
    int row;
    float offset;
    int field;
    const char* keys;
    const char* expected;
};

class InsLimitTest : public EditorTest, public ::testing::WithParamInterface<InsLimitCase> {};

// Raising a lever arm's hundreds clears the rest, since 100 is the top: 55.5 becomes 100, and a
// second press gives 0, not 55.5. An angle keeps what still fits: 75.125 becomes 175.125, but
// 95.125 becomes 105.125. Reaching 180 also clears the third decimal, which has no field of its
// own. Otherwise that digit is kept, as in 0.099 stepping to 0.009.
TEST_P(InsLimitTest, KeepsTheRowInRange) {
    const InsLimitCase& c = GetParam();
    state.insOffsets[c.row] = c.offset;
    InsEditor_Load(state);
    Press(InsEditor_Step, kConfigIns, c.field, c.keys);
    EXPECT_STREQ(editorValues.ins.rows[c.row], c.expected);
}

const InsLimitCase kInsLimitCases[] = {
    {"LeverHundredsClearsTheRest", 0, 55.5f, 1, "u", "+100.000"},
    {"LeverHundredsBack", 0, 55.5f, 1, "uu", "+000.000"},
    {"LeverDigitsStayZeroAt100", 3, -100, 4, "u", "-100.000"},
    {"LeverTensWrapBelow100", 9, 90, 62, "u", "+000.000"},
    {"AngleHundredsKeepsDigits", 6, 75.125f, 43, "u", "+175.125"},
    {"AngleHundredsClearsTensOver8", 7, 95.125f, 49, "u", "+105.125"},
    {"AngleTensReach180ClearsAll", 6, 175.125f, 44, "u", "+180.000"},
    {"AngleTensWrapTo8", 8, -100, 56, "d", "-180.000"},
    {"AngleSecondDecimalWraps", 6, 0.099f, 47, "u", "+000.009"},
    {"UpDownOnlyEdit", 0, 1, 3, "u", "+002.000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InsLimitTest, ::testing::ValuesIn(kInsLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Focus wraps within a group of three rows rather than over all fields. Left from 0 goes to 20,
// the last field of the third row (3 * 7 - 1), and right from 59, the last angle field, goes back
// to 42, the first.
TEST_F(InsEditorTest, SidewaysKeysMoveThroughTheFocusTable) {
    InsEditor_Load(state);
    EXPECT_EQ(Press(InsEditor_Step, kConfigIns, 0, "r"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigIns], 1);
    EXPECT_EQ(Press(InsEditor_Step, kConfigIns, 0, "l"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigIns], 20);
    EXPECT_EQ(Press(InsEditor_Step, kConfigIns, 59, "r"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigIns], 42);
    for (const auto& row : editorValues.ins.rows)
        EXPECT_STREQ(row, "+000.000");
}

// The rows go out in index order as padded texts. Field 80 is the last decimal of the last row, so
// wrapping it from 0 to 9 shows at the very end.
TEST_F(InsEditorTest, CommitSendsAllTwelveRows) {
    state.insOffsets[0] = 1.5f;
    state.insOffsets[1] = -2.25f;
    state.insOffsets[7] = -179.99f;
    InsEditor_Load(state);
    Press(InsEditor_Step, kConfigIns, 80, "d");
    EXPECT_EQ(Committed(InsEditor_Commit),
              "@span,+001.500,-002.250,+000.000,+000.000,+000.000,+000.000,+000.000,-179.990,"
              "+000.000,+000.000,+000.000,+000.009\n");
}

// ---------------------------------------------------------------- base station

struct BaseCase {
    const char* name;
    double latitude, longitude, height;
    int field;
    const char* keys;
    const char* expected; // the row the field belongs to
};

class BaseStationStepTest : public EditorTest, public ::testing::WithParamInterface<BaseCase> {};

// The bounds follow the row widths without the point: ten fields for latitude, eleven for
// longitude, eight for height (21 to 28). The pointer leads into editorValues, so it shows the row
// as it is when read.
const char* RowOfField(int field) {
    if (field < 10) return editorValues.baseStation.latitude;
    if (field < 21) return editorValues.baseStation.longitude;
    return editorValues.baseStation.height;
}

TEST_P(BaseStationStepTest, KeepsThePositionInRange) {
    const BaseCase& c = GetParam();
    state.rtkBasePosition[0] = c.latitude;
    state.rtkBasePosition[1] = c.longitude;
    state.rtkBasePosition[2] = c.height;
    BaseStationEditor_Load(state);
    Press(BaseStationEditor_Step, kConfigBaseStation, c.field, c.keys);
    EXPECT_STREQ(RowOfField(c.field), c.expected);
}

const BaseCase kBaseCases[] = {
    {"LatitudeTensTo90ClearsAll", 81.5, 0, 0, 1, "u", "+90.0000000"},
    {"LatitudeTensPast9Wraps", 90, 0, 0, 1, "u", "+00.0000000"},
    {"LatitudeDecimalsStayZeroAt90", -90, 0, 0, 9, "u", "-90.0000000"},
    {"LatitudeLastDigitWraps", 10.0000009, 0, 0, 9, "u", "+10.0000000"},
    {"LatitudeSign", 12.5, 0, 0, 0, "d", "-12.5000000"},
    {"LongitudeHundredsToggle", 0, 95.5, 0, 11, "u", "+105.5000000"},
    {"LongitudeTensTo180ClearsAll", 0, -175.1234567, 0, 12, "u", "-180.0000000"},
    {"LongitudeTensWrapTo8", 0, 100, 0, 12, "d", "+180.0000000"},
    {"LongitudeSign", 0, 1.5, 0, 10, "u", "-001.5000000"},
    {"NegativeHeightTo1000", 0, 0, -950.5, 22, "u", "-1000.000"},
    {"NegativeHeightThousandsWrap", 0, 0, -1000, 22, "u", "-0000.000"},
    {"NegativeHeightThousandsDown", 0, 0, -5.25, 22, "d", "-1000.000"},
    {"PositiveHeightUnrestricted", 0, 0, 123.456, 22, "d", "+9123.456"},
    {"PositiveHeightLastDigit", 0, 0, 9999.999, 28, "u", "+9999.990"},
    {"SignToNegativeLimitsHeight", 0, 0, 1500.25, 21, "u", "-1000.000"},
    {"SignToPositiveKeepsHeight", 0, 0, -1000, 21, "u", "+1000.000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BaseStationStepTest, ::testing::ValuesIn(kBaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using BaseStationEditorTest = EditorTest;

// Rounding happens at the last decimal shown, so 51.123456789 ends in 568. Infinity is limited
// like a large number and gives 180, whereas NaN becomes 0. The upper height limit of 9999.999 is
// the widest value the row can hold.
TEST_F(BaseStationEditorTest, LoadFormatsAndClampsTheRows) {
    const struct {
        double latitude, longitude, height;
        const char* rows[3];
    } cases[] = {
        {51.123456789, -1.987654321, 123.456, {"+51.1234568", "-001.9876543", "+0123.456"}},
        {95, -200, -5000, {"+90.0000000", "-180.0000000", "-1000.000"}},
        {NAN, INFINITY, 1e12, {"+00.0000000", "+180.0000000", "+9999.999"}},
    };
    for (const auto& c : cases) {
        state.rtkBasePosition[0] = c.latitude;
        state.rtkBasePosition[1] = c.longitude;
        state.rtkBasePosition[2] = c.height;
        navigation.focusIndex[kConfigBaseStation] = 7;
        BaseStationEditor_Load(state);
        EXPECT_STREQ(editorValues.baseStation.latitude, c.rows[0]);
        EXPECT_STREQ(editorValues.baseStation.longitude, c.rows[1]);
        EXPECT_STREQ(editorValues.baseStation.height, c.rows[2]);
        EXPECT_EQ(navigation.focusIndex[kConfigBaseStation], 0);
    }
}

// Each of the two moves stays inside its own row: right from 9 returns to the latitude sign, and
// left from 21 goes to the last height decimal.
TEST_F(BaseStationEditorTest, SidewaysKeysMoveThroughTheFocusTable) {
    BaseStationEditor_Load(state);
    EXPECT_EQ(Press(BaseStationEditor_Step, kConfigBaseStation, 9, "r"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigBaseStation], 0);
    EXPECT_EQ(Press(BaseStationEditor_Step, kConfigBaseStation, 21, "l"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigBaseStation], 28);
    EXPECT_STREQ(editorValues.baseStation.latitude, "+00.0000000");
    EXPECT_STREQ(editorValues.baseStation.height, "+0000.000");
}

// The two texts pass from the state to the message unchanged, while the position comes from the
// rows. The height is within 1000, so the sign change keeps its digits.
TEST_F(BaseStationEditorTest, CommitSendsReportedTextsAndEditedRows) {
    SET_TEXT(state.rtkText1, "VX-12");
    SET_TEXT(state.rtkText2, "Q7");
    state.rtkBasePosition[0] = 51.123456789;
    state.rtkBasePosition[1] = -1.987654321;
    state.rtkBasePosition[2] = 123.456;
    BaseStationEditor_Load(state);
    Press(BaseStationEditor_Step, kConfigBaseStation, 21, "u");
    EXPECT_EQ(Committed(BaseStationEditor_Commit),
              "@rtkbase,VX-12,Q7,+51.1234568,-001.9876543,-0123.456\n");
}

} // namespace
