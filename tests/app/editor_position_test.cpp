// Position configuration: correction source and format rules, caster
// address and port digits, mount point, commit.

#include "editor_test_support.h"

namespace {

// Field numbers on the position screen. Fields 2 to 18, between source and mount point, are the
// caster digits.
enum : int { kFormat = 0, kSource = 1, kMountPoint = 19 };

class PositionEditorTest : public EditorTest {
  protected:
    // The base SetUp runs first because it resets the application globals. UHF can be chosen only
    // with rtkMode 1 and uhfPresent 1, so the fixture starts with source 0 open to every test.
    // Four mount points give a valid index range of 0 to 3.
    void SetUp() override {
        EditorTest::SetUp();
        state.rtkMode = 1;
        state.uhfPresent = 1;
        state.mountPointCount = 4;
        SET_TEXT(state.ntripAddress, "10.20.30.40");
        SET_TEXT(state.ntripPortText, "2101");
    }
    // Goes through the real load, so whatever a test wrote to state beforehand (caster, port,
    // mount point) reaches the editor by the same call. Later changes to those texts need another
    // LoadWith.
    void LoadWith(const char* source, int format) {
        SET_TEXT(state.correctionSource, source);
        state.correctionFormatIndex = format;
        PositionEditor_Load(state);
    }
};

// Sources are numbered 0 UHF, 1 GSM, 2 MSK, 3 NCOM. UHF falls back to 1 when either of its
// conditions is missing. The match is case sensitive: "u" ends on 3, as the empty text does.
TEST_F(PositionEditorTest, LoadPicksSourceFromItsFirstLetter) {
    const struct {
        const char* source;
        int rtkMode, uhfPresent;
        int expected;
    } cases[] = {
        {"UHF  ", 1, 1, 0}, {"UHF  ", 1, 0, 1}, {"UHF  ", 0, 1, 1}, {"GSM  ", 1, 1, 1},
        {"MSK  ", 1, 1, 2}, {"NCOM ", 1, 1, 3}, {"", 1, 1, 3},      {"u", 1, 1, 3},
    };
    for (const auto& c : cases) {
        state.rtkMode = c.rtkMode;
        state.uhfPresent = c.uhfPresent;
        // A stale focus, so the check below proves that the load itself moves it to the source
        // field.
        navigation.focusIndex[kConfigPosition] = 7;
        LoadWith(c.source, 0);
        EXPECT_EQ(editorValues.position.sourceIndex, c.expected)
            << "'" << c.source << "' rtk " << c.rtkMode << " uhf " << c.uhfPresent;
        EXPECT_EQ(navigation.focusIndex[kConfigPosition], kSource);
    }
}

// The caster is padded to three digits per octet and five for the port, which keeps each digit at
// a fixed place for the digit fields.
TEST_F(PositionEditorTest, LoadReadsFormatCasterAndMountPoint) {
    state.ntripMountPointIndex = 3;
    LoadWith("GSM", 2);
    EXPECT_EQ(editorValues.position.formatIndex, 2);
    EXPECT_STREQ(editorValues.position.caster, "010.020.030.040:02101");
    EXPECT_EQ(editorValues.position.mountPointIndex, 3);

    // A format outside the list loads as the first one, so a commit can go out.
    LoadWith("GSM", 9);
    EXPECT_EQ(editorValues.position.formatIndex, 0);
    LoadWith("GSM", -1);
    EXPECT_EQ(editorValues.position.formatIndex, 0);
}

struct ListCase {
    const char* name;
    int rtkMode, uhfPresent;
    const char* source;
    int format;
    int field;
    const char* keys;
    int sourceAfter, formatAfter;
};

class PositionListTest : public PositionEditorTest,
                         public ::testing::WithParamInterface<ListCase> {};

TEST_P(PositionListTest, SourceAndFormatStayConsistent) {
    const ListCase& c = GetParam();
    state.rtkMode = c.rtkMode;
    state.uhfPresent = c.uhfPresent;
    LoadWith(c.source, c.format);
    // Press sets the focus to the field before the first key, so the focus check below shows that
    // list steps, sideways keys included, do not move it.
    Press(PositionEditor_Step, kConfigPosition, c.field, c.keys);
    EXPECT_EQ(editorValues.position.sourceIndex, c.sourceAfter);
    EXPECT_EQ(editorValues.position.formatIndex, c.formatAfter);
    EXPECT_EQ(navigation.focusIndex[kConfigPosition], c.field);
}

// Up and right step forward, down and left step back. From NCOM (3) up would wrap to 0, but
// without UHF it goes on to 1. Format 3 belongs to MSK alone: entering MSK forces it, leaving MSK
// sets 0. With another source a step onto 3 becomes 0, so up from 2 gives 0, and down from 0 also
// ends on 0, not on 2.
const ListCase kListCases[] = {
    {"SourceUpSkipsMissingUhf", 1, 0, "NCOM", 0, kSource, "u", 1, 0},
    {"SourceDownSkipsMissingUhf", 1, 0, "GSM", 0, kSource, "d", 3, 0},
    {"SourceUpSkipsUhfOnBase", 0, 1, "NCOM", 0, kSource, "r", 1, 0},
    {"SourceUpReachesUhf", 1, 1, "NCOM", 1, kSource, "u", 0, 1},
    {"SourceToMskForcesRtcmV2", 1, 1, "GSM", 1, kSource, "u", 2, 3},
    {"SourceFromMskDropsRtcmV2", 1, 1, "MSK", 3, kSource, "u", 3, 0},
    {"SourceLeftActsAsDown", 1, 1, "NCOM", 2, kSource, "l", 2, 3},
    {"FormatUpWraps", 1, 1, "GSM", 1, kFormat, "uu", 1, 0},
    {"FormatNeverRtcmV2WithoutMsk", 1, 1, "GSM", 2, kFormat, "u", 1, 0},
    {"FormatDownSkipsRtcmV2", 1, 1, "GSM", 0, kFormat, "d", 1, 0},
    {"FormatAlwaysRtcmV2WithMsk", 1, 1, "MSK", 3, kFormat, "rd", 2, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, PositionListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CasterCase {
    const char* name;
    const char* address;
    const char* port;
    int field; // 2..13 address digits, 14..18 port digits, left to right
    const char* keys;
    const char* expected;
};

class PositionCasterTest : public PositionEditorTest,
                           public ::testing::WithParamInterface<CasterCase> {};

TEST_P(PositionCasterTest, DigitsStepInPlace) {
    const CasterCase& c = GetParam();
    SET_TEXT(state.ntripAddress, c.address);
    SET_TEXT(state.ntripPortText, c.port);
    LoadWith("GSM", 0);
    EXPECT_EQ(Press(PositionEditor_Step, kConfigPosition, c.field, c.keys), kEditValueChanged);
    EXPECT_STREQ(editorValues.position.caster, c.expected);
}

// A digit wraps without carrying: 029 up on the last digit gives 020. If the new digit makes the
// number too large, a digit to its right is cleared: 199 becomes 299, then 209, and 64999 becomes
// 65999, then 65099. The leading port digit runs from 0 to 6, hence 00000 down to 60000. The last
// digit of 254 goes to 0, not to 255.
const CasterCase kCasterCases[] = {
    {"FirstAddressDigit", "199.168.1.20", "80", 2, "u", "209.168.001.020:00080"},
    {"LastAddressDigit", "192.168.1.29", "80", 13, "u", "192.168.001.020:00080"},
    {"LastOctetMax", "192.168.1.254", "80", 13, "u", "192.168.001.250:00080"},
    {"FirstPortDigit", "10.0.0.1", "65535", 14, "u", "010.000.000.001:05535"},
    {"FirstPortDigitDown", "10.0.0.1", "0", 14, "d", "010.000.000.001:60000"},
    {"SecondPortDigit", "10.0.0.1", "64999", 15, "u", "010.000.000.001:65099"},
    {"LastPortDigit", "10.0.0.1", "0", 18, "d", "010.000.000.001:00009"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PositionCasterTest, ::testing::ValuesIn(kCasterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Neighbours come from a table, not from adding or subtracting one: left from 15 lands on 9. The
// ends join, 2 to 18 and back.
TEST_F(PositionEditorTest, SidewaysOnDigitsMoveThroughTheFocusTable) {
    LoadWith("GSM", 0);
    const struct {
        int from;
        char key;
        int to;
    } moves[] = {{2, 'l', 18}, {13, 'r', 14}, {15, 'l', 9}, {18, 'r', 2}};
    for (const auto& m : moves) {
        const char keys[] = {m.key, '\0'};
        EXPECT_EQ(Press(PositionEditor_Step, kConfigPosition, m.from, keys), kEditFocusMoved);
        EXPECT_EQ(navigation.focusIndex[kConfigPosition], m.to) << m.from << m.key;
    }
    EXPECT_STREQ(editorValues.position.caster, "010.020.030.040:02101");
}

// On this field sideways keys change the value, so left acts as down and the focus stays.
TEST_F(PositionEditorTest, MountPointWrapsOverTheLoadedList) {
    state.ntripMountPointIndex = 3;
    LoadWith("GSM", 0);
    Press(PositionEditor_Step, kConfigPosition, kMountPoint, "u");
    EXPECT_EQ(editorValues.position.mountPointIndex, 0);
    Press(PositionEditor_Step, kConfigPosition, kMountPoint, "l");
    EXPECT_EQ(editorValues.position.mountPointIndex, 3);
    EXPECT_EQ(navigation.focusIndex[kConfigPosition], kMountPoint);

    // An index reported beyond the list comes back into it with the first step.
    state.ntripMountPointIndex = 17;
    LoadWith("GSM", 0);
    Press(PositionEditor_Step, kConfigPosition, kMountPoint, "u");
    // 17 plus one is 18, and 18 modulo the 4 loaded entries is 2.
    EXPECT_EQ(editorValues.position.mountPointIndex, 2);

    // Changed without a new load: the step reads the count from the state it is given, and an
    // empty list must yield index 0.
    state.mountPointCount = 0;
    Press(PositionEditor_Step, kConfigPosition, kMountPoint, "d");
    EXPECT_EQ(editorValues.position.mountPointIndex, 0);
}

// Source and format go out padded with blanks to five and six characters. The second commit
// follows without a reload, so it must still carry the port edited from 02101 to 02102, while the
// step to MSK has replaced CMR by RTCMV2.
TEST_F(PositionEditorTest, CommitSendsCorrectionAndCaster) {
    state.ntripMountPointIndex = 3;
    LoadWith("GSM", 1);
    Press(PositionEditor_Step, kConfigPosition, 18, "u");
    EXPECT_EQ(Committed(PositionEditor_Commit),
              "@correction,GSM  ,CMR   \n@ntrip_ip,010.020.030.040:02102,3\n");
    Press(PositionEditor_Step, kConfigPosition, kSource, "u");
    EXPECT_EQ(Committed(PositionEditor_Commit),
              "@correction,MSK  ,RTCMV2\n@ntrip_ip,010.020.030.040:02102,3\n");
}

} // namespace
