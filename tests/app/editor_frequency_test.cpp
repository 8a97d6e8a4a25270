// Correction receivers: L-band and UHF frequencies as digit rows above a
// base, the MSK beacon frequency in half-kHz steps, and their lists, flags
// and commits.

#include "editor_test_support.h"

#include <cmath>

namespace {

// Each element must be 0 to 9 to come out as one character. The array reference makes a row of
// another length fail to compile.
std::string Digits(const int (&digits)[kFrequencyDigitCount]) {
    std::string text;
    for (int d : digits)
        text += static_cast<char>('0' + d);
    return text;
}

// ---------------------------------------------------------------- L-band

using LbandEditorTest = EditorTest;

// The row holds the frequency above 1500 MHz, two digits of MHz and four decimals: 1545.1234 gives
// 451234. Values outside 1525 to 1559 load as the nearer limit (0 as 1525, 1600 as 1559), and NaN
// loads as the lower one. An unlisted baud such as 9600 falls back to index 0. An empty mode
// counts as manual, a bare A as automatic.
TEST_F(LbandEditorTest, LoadReadsModeBaudAndFrequency) {
    const struct {
        const char* mode;
        int baud;
        float mhz;
        int manual, baudIndex;
        const char* digits;
    } cases[] = {
        {"AUTO", 4800, 1545.1234f, 0, 0, "451234"}, {"MANUAL", 2400, 1525.0f, 1, 1, "250000"},
        {"", 1200, 1559.0f, 1, 2, "590000"},        {"A", 600, 1530.5f, 0, 3, "305000"},
        {"MANUAL", 9600, 0.0f, 1, 0, "250000"},     {"MANUAL", 0, 1600.0f, 1, 0, "590000"},
        {"MANUAL", 0, NAN, 1, 0, "250000"},
    };
    for (const auto& c : cases) {
        SET_TEXT(state.lbandMode, c.mode);
        state.lbandManualBaud = c.baud;
        state.lbandManualFrequency = c.mhz;
        navigation.focusIndex[kConfigLband] = 5;
        LbandEditor_Load(state);
        EXPECT_EQ(editorValues.lband.manual, c.manual) << c.mode;
        EXPECT_EQ(editorValues.lband.baudIndex, c.baudIndex) << c.baud;
        EXPECT_EQ(Digits(editorValues.lband.digits), c.digits) << c.mhz;
        EXPECT_EQ(navigation.focusIndex[kConfigLband], 0);
    }
}

// Shared by the L-band and UHF digit tests. Fields 0 and 1 lie outside the row, so a digit's index
// in the row is its field minus 2.
struct FrequencyCase {
    const char* name;
    float mhz;
    int field; // 2 tens of MHz, 3 units, 4..7 decimals
    const char* keys;
    const char* expected;
};

// EditorTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base.
class LbandDigitTest : public EditorTest, public ::testing::WithParamInterface<FrequencyCase> {};

// After a step, the digits to the right are brought back into range. From 1549.1234 the tens go to
// 5, making 59, and the decimals are cleared because 1559 is the top. From 1532.5 the tens go to
// 2, and the units 2, below the allowed 5, become 9 rather than 5: 1529.5, decimals kept.
TEST_P(LbandDigitTest, StaysWithin1525And1559) {
    const FrequencyCase& c = GetParam();
    state.lbandManualFrequency = c.mhz;
    LbandEditor_Load(state);
    Press(LbandEditor_Step, kConfigLband, c.field, c.keys);
    EXPECT_EQ(Digits(editorValues.lband.digits), c.expected);
}

// Loading has to round to four decimals. 1545.0009f is stored as about 1545.00085, so cutting it
// off would load a last digit of 8, and DecimalWraps would step to 9 instead of wrapping to 0.
const FrequencyCase kLbandCases[] = {
    {"TensWrapUpTo2", 1555.0f, 2, "u", "250000"},
    {"TensWrapDownTo5", 1525.0f, 2, "d", "550000"},
    {"TensTo2LiftsLowUnits", 1532.5f, 2, "d", "295000"},
    {"TensTo5At9ClearsDecimals", 1549.1234f, 2, "u", "590000"},
    {"UnitsBelow5At2xBecome9", 1525.0f, 3, "d", "290000"},
    {"UnitsAbove9At2xWrapTo5", 1529.0f, 3, "u", "250000"},
    {"UnitsFreeAt3x", 1530.0f, 3, "d", "390000"},
    {"UnitsTo9At5xClearsDecimals", 1558.9876f, 3, "u", "590000"},
    {"DecimalsStayZeroAt1559", 1559.0f, 7, "u", "590000"},
    {"DecimalWraps", 1545.0009f, 7, "u", "450000"},
    {"DecimalDown", 1545.0f, 4, "d", "459000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LbandDigitTest, ::testing::ValuesIn(kLbandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LbandEditorTest, ManualFlagTogglesWithEveryArrow) {
    LbandEditor_Load(state);
    int manual = editorValues.lband.manual;
    for (char key : {'u', 'd', 'l', 'r'}) {
        EXPECT_EQ(Press(LbandEditor_Step, kConfigLband, 0, std::string(1, key).c_str()),
                  kEditValueChanged);
        EXPECT_NE(editorValues.lband.manual, manual) << key;
        manual = editorValues.lband.manual;
    }
    EXPECT_EQ(Press(LbandEditor_Step, kConfigLband, 0, "x"), kEditNothing);
}

TEST_F(LbandEditorTest, BaudStepsUpTowardsSlowerRates) {
    // 4800 -> 600 -> 1200 -> 2400 -> 4800 going up; sideways keys act the same.
    state.lbandManualBaud = 4800;
    LbandEditor_Load(state);
    // Indices 0 to 3 stand for 4800, 2400, 1200 and 600, so up lowers the index and wraps from 0
    // to 3.
    const int upOrder[] = {3, 2, 1, 0};
    for (int expected : upOrder) {
        Press(LbandEditor_Step, kConfigLband, 1, "u");
        EXPECT_EQ(editorValues.lband.baudIndex, expected);
    }
    Press(LbandEditor_Step, kConfigLband, 1, "r");
    EXPECT_EQ(editorValues.lband.baudIndex, 3);
    Press(LbandEditor_Step, kConfigLband, 1, "ll");
    EXPECT_EQ(editorValues.lband.baudIndex, 1);
    EXPECT_EQ(navigation.focusIndex[kConfigLband], 1);
}

// Left from the tens and right from the last decimal both arrive at the baud field, so this row
// does not close on itself as the UHF row does.
TEST_F(LbandEditorTest, SidewaysOnDigitsMoveThroughTheFocusTable) {
    state.lbandManualFrequency = 1545.0f;
    LbandEditor_Load(state);
    EXPECT_EQ(Press(LbandEditor_Step, kConfigLband, 2, "l"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigLband], 1);
    EXPECT_EQ(Press(LbandEditor_Step, kConfigLband, 7, "r"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigLband], 1);
    EXPECT_EQ(Digits(editorValues.lband.digits), "450000");
}

// The frequency is rebuilt from the edited row: 451234 with the units stepped up is 461234, sent
// as 1546.1234 padded to six decimals. Automatic mode sends just the mode line, without frequency
// or baud.
TEST_F(LbandEditorTest, CommitSendsManualOrAutomatic) {
    SET_TEXT(state.lbandMode, "MANUAL");
    state.lbandManualBaud = 2400;
    state.lbandManualFrequency = 1545.1234f;
    LbandEditor_Load(state);
    Press(LbandEditor_Step, kConfigLband, 3, "u");
    EXPECT_EQ(Committed(LbandEditor_Commit), "@lbandmode,MANUAL\n@lbandmanual,1546.123400,2400\n");
    Press(LbandEditor_Step, kConfigLband, 0, "u");
    EXPECT_EQ(Committed(LbandEditor_Commit), "@lbandmode,AUTO\n");
}

// ---------------------------------------------------------------- UHF

using UhfEditorTest = EditorTest;

// The base here is 400 MHz, so 455.125 gives 551250, and values are limited to 410 to 475. A
// compatibility index that is negative or not below the count loads as -1. Index 25 is refused
// even with a count of 40, while 19 is kept, so a ceiling apart from the reported count applies
// too.
TEST_F(UhfEditorTest, LoadReadsCompatibilityAndFrequency) {
    const struct {
        int index, count;
        float mhz;
        int compat;
        const char* digits;
    } cases[] = {
        {2, 3, 455.125f, 2, "551250"},  {3, 3, 410.0f, -1, "100000"},
        {-4, 3, 475.0f, -1, "750000"},  {0, 0, 0.0f, -1, "100000"},
        {25, 40, 500.0f, -1, "750000"}, {19, 40, 433.5f, 19, "335000"},
    };
    for (const auto& c : cases) {
        state.uhfCompatIndex = c.index;
        state.uhfCompatCount = c.count;
        state.uhfFrequencyMhz = c.mhz;
        navigation.focusIndex[kConfigUhf] = 4;
        UhfEditor_Load(state);
        EXPECT_EQ(editorValues.uhf.modeIndex, 0);
        EXPECT_EQ(editorValues.uhf.compatIndex, c.compat) << c.index << "/" << c.count;
        EXPECT_EQ(Digits(editorValues.uhf.digits), c.digits) << c.mhz;
        EXPECT_EQ(navigation.focusIndex[kConfigUhf], 0);
    }
}

class UhfDigitTest : public EditorTest, public ::testing::WithParamInterface<FrequencyCase> {};

// The tens run from 1 to 7. From 469.9 they go to 7, where units above 5 would pass 475, so the 9
// becomes 0 while the decimals stay: 470.9.
TEST_P(UhfDigitTest, StaysWithin410And475) {
    const FrequencyCase& c = GetParam();
    state.uhfFrequencyMhz = c.mhz;
    UhfEditor_Load(state);
    Press(UhfEditor_Step, kConfigUhf, c.field, c.keys);
    EXPECT_EQ(Digits(editorValues.uhf.digits), c.expected);
}

const FrequencyCase kUhfCases[] = {
    {"TensWrapUpTo1", 475.0f, 2, "u", "150000"},
    {"TensWrapDownTo7", 413.0f, 2, "d", "730000"},
    {"TensTo7ClearsUnitsOver5", 469.9f, 2, "u", "709000"},
    {"UnitsTo475ClearsDecimals", 474.5f, 3, "u", "750000"},
    {"UnitsWrapAt47x", 475.0f, 3, "u", "700000"},
    {"UnitsWrapDownAt47x", 470.0f, 3, "d", "750000"},
    {"UnitsFreeBelow470", 419.0f, 3, "u", "100000"},
    {"DecimalsStayZeroAt475", 475.0f, 5, "d", "750000"},
    {"DecimalWraps", 433.0001f, 7, "d", "330000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UhfDigitTest, ::testing::ValuesIn(kUhfCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UhfEditorTest, CompatibilityStepsModuloTheCount) {
    state.uhfCompatCount = 3;
    state.uhfCompatIndex = 2;
    UhfEditor_Load(state);
    Press(UhfEditor_Step, kConfigUhf, 1, "u");
    EXPECT_EQ(editorValues.uhf.compatIndex, 0);
    Press(UhfEditor_Step, kConfigUhf, 1, "l");
    EXPECT_EQ(editorValues.uhf.compatIndex, 2);
    Press(UhfEditor_Step, kConfigUhf, 1, "r");
    EXPECT_EQ(editorValues.uhf.compatIndex, 0);

    // The count changes after loading, so the step must read it from the state at each press. With
    // no entries it gives -1, avoiding a modulo by zero, and still reports a change.
    state.uhfCompatCount = 0;
    EXPECT_EQ(Press(UhfEditor_Step, kConfigUhf, 1, "u"), kEditValueChanged);
    EXPECT_EQ(editorValues.uhf.compatIndex, -1);
}

TEST_F(UhfEditorTest, ModeStaysRx) {
    UhfEditor_Load(state);
    EXPECT_EQ(Press(UhfEditor_Step, kConfigUhf, 0, "udlr"), kEditNothing);
    EXPECT_EQ(editorValues.uhf.modeIndex, 0);
}

TEST_F(UhfEditorTest, SidewaysOnDigitsWrapWithinTheRow) {
    UhfEditor_Load(state);
    EXPECT_EQ(Press(UhfEditor_Step, kConfigUhf, 7, "r"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigUhf], 2);
    EXPECT_EQ(Press(UhfEditor_Step, kConfigUhf, 2, "l"), kEditFocusMoved);
    EXPECT_EQ(navigation.focusIndex[kConfigUhf], 7);
}

TEST_F(UhfEditorTest, CommitSendsModeFrequencyAndCompatibility) {
    state.uhfCompatCount = 3;
    state.uhfCompatIndex = 2;
    state.uhfFrequencyMhz = 455.125f;
    UhfEditor_Load(state);
    Press(UhfEditor_Step, kConfigUhf, 7, "u");
    EXPECT_EQ(Committed(UhfEditor_Commit), "@uhfconfig,Rx,455.125100,2\n");
    // Loading again drops the stepped last digit, because the commit left the state's frequency at
    // 455.125. With no entries, -1 is what gets sent.
    state.uhfCompatCount = 0;
    UhfEditor_Load(state);
    EXPECT_EQ(Committed(UhfEditor_Commit), "@uhfconfig,Rx,455.125000,-1\n");
}

// ---------------------------------------------------------------- MSK

using MskEditorTest = EditorTest;

// Loading neither snaps to the half-kHz grid nor applies the range: 300.1 stays 3001, and NaN
// becomes 0. The first step sorts that out.
TEST_F(MskEditorTest, LoadReadsModeAndTenthsOfKhz) {
    const struct {
        const char* mode;
        float khz;
        int manual, tenths;
    } cases[] = {{"AUTO", 283.5f, 0, 2835},
                 {"MANUAL", 300.1f, 1, 3001},
                 {"", 325.0f, 1, 3250},
                 {"MANUAL", NAN, 1, 0}};
    for (const auto& c : cases) {
        SET_TEXT(state.mskMode, c.mode);
        state.mskFrequencyKhz = c.khz;
        MskEditor_Load(state);
        EXPECT_EQ(editorValues.msk.manual, c.manual) << c.mode;
        EXPECT_EQ(editorValues.msk.frequencyTenths, c.tenths) << c.khz;
        EXPECT_EQ(navigation.focusIndex[kConfigMsk], 0);
    }
}

// A step is 5 tenths within 2835 to 3250. Passing one end lands on the other, and the direction
// does not matter: from 0, up gives 5, which is below 2835 and so becomes 3250. From 2840, down
// gives exactly 2835 and is kept.
TEST_F(MskEditorTest, FrequencyStepsHalfKhzAndWraps) {
    const struct {
        float khz;
        const char* keys;
        int tenths;
    } cases[] = {{283.5f, "d", 3250}, {325.0f, "u", 2835}, {300.0f, "r", 3005},
                 {300.0f, "l", 2995}, {284.0f, "d", 2835}, {0.0f, "u", 3250}};
    for (const auto& c : cases) {
        state.mskFrequencyKhz = c.khz;
        MskEditor_Load(state);
        Press(MskEditor_Step, kConfigMsk, 1, c.keys);
        EXPECT_EQ(editorValues.msk.frequencyTenths, c.tenths) << c.khz << " " << c.keys;
    }
}

TEST_F(MskEditorTest, CommitSendsFrequencyAndMode) {
    SET_TEXT(state.mskMode, "AUTO");
    state.mskFrequencyKhz = 283.5f;
    MskEditor_Load(state);
    Press(MskEditor_Step, kConfigMsk, 0, "l");
    Press(MskEditor_Step, kConfigMsk, 1, "d");
    EXPECT_EQ(Committed(MskEditor_Commit), "@mskconfig,,325.000000,,MANUAL\n");
}

} // namespace
