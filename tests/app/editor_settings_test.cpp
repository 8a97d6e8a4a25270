// GNSS, network and system settings: loads from the reported texts, list
// and flag steps, address rows, commits.

#include "editor_test_support.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- GNSS

using GnssEditorTest = EditorTest;

// Only the exact upper-case texts select POS or NEG; anything else tried here, the empty text and
// "pos" included, loads as OFF (2).
TEST_F(GnssEditorTest, LoadReadsPpsModeAndMask) {
    const struct {
        const char* pps;
        int index;
    } cases[] = {{"POS", 0}, {"NEG", 1}, {"OFF", 2}, {"", 2}, {"pos", 2}};
    state.elevationMask = 12;
    for (const auto& c : cases) {
        SET_TEXT(state.ppsConfig, c.pps);
        // Set to the mask field before each load, so that the check for 0 cannot pass on a
        // leftover value.
        navigation.focusIndex[kConfigGnss] = 1;
        GnssEditor_Load(state);
        EXPECT_EQ(editorValues.gnss.ppsIndex, c.index) << c.pps;
        EXPECT_EQ(editorValues.gnss.elevationMask, 12.0f);
        EXPECT_EQ(navigation.focusIndex[kConfigGnss], 0);
    }
    // A mask that is not a number must not reach the editor, since every later step and the commit
    // would carry it on. It loads as 0.
    state.elevationMask = NAN;
    GnssEditor_Load(state);
    EXPECT_EQ(editorValues.gnss.elevationMask, 0.0f);
}

// Field 0 is the PPS list, field 1 the mask. PPS starts at 2 in each case, so up wraps to 0 and
// "rr" goes through 0 to 1. The mask moves by one degree between 0 and 90 and wraps at both ends;
// a reported 95 is already past the top, so up gives 0.
TEST_F(GnssEditorTest, FieldsStepAndWrap) {
    const struct {
        float mask;
        int field;
        const char* keys;
        int pps;
        float maskAfter;
    } cases[] = {
        {10, 0, "u", 0, 10}, {10, 0, "l", 1, 10}, {10, 0, "rr", 1, 10}, {0, 1, "d", 2, 90},
        {90, 1, "u", 2, 0},  {10, 1, "r", 2, 11}, {10, 1, "l", 2, 9},   {95, 1, "u", 2, 0},
    };
    SET_TEXT(state.ppsConfig, "OFF");
    for (const auto& c : cases) {
        state.elevationMask = c.mask;
        // Loading again in each round discards the edit of the round before, because steps change
        // editorValues and leave state alone.
        GnssEditor_Load(state);
        EXPECT_EQ(Press(GnssEditor_Step, kConfigGnss, c.field, c.keys), kEditValueChanged);
        EXPECT_EQ(editorValues.gnss.ppsIndex, c.pps) << c.field << c.keys;
        EXPECT_EQ(editorValues.gnss.elevationMask, c.maskAfter) << c.mask << c.keys;
        EXPECT_EQ(navigation.focusIndex[kConfigGnss], c.field);
    }
}

// The mask is the fifth argument of trackstat, behind four empty ones, and is written with six
// decimals: 9 stepped up once goes out as 10.000000.
TEST_F(GnssEditorTest, CommitSendsPpsAndMask) {
    SET_TEXT(state.ppsConfig, "POS");
    state.elevationMask = 9;
    GnssEditor_Load(state);
    Press(GnssEditor_Step, kConfigGnss, 0, "u");
    Press(GnssEditor_Step, kConfigGnss, 1, "u");
    EXPECT_EQ(Committed(GnssEditor_Commit), "@ppsconfig,NEG\n@trackstat,,,,,10.000000\n");
}

// ---------------------------------------------------------------- network

class NetworkEditorTest : public EditorTest {
  protected:
    // The reported address carries a port on purpose: the editor has to drop it.
    void SetUp() override {
        EditorTest::SetUp();
        SET_TEXT(state.ethernetAddress, "192.168.1.29:8080");
        SET_TEXT(state.netmask, "255.255.255.0");
        SET_TEXT(state.gateway, "192.168.1.1");
    }
};

// The rows use the same 21-character layout as the caster, with the port part held at zeros, so
// 8080 does not appear. The flag is normalised: a reported 7 loads as 1.
TEST_F(NetworkEditorTest, LoadFormatsTheThreeAddressesWithoutPort) {
    state.dhcpEnabled = 7;
    navigation.focusIndex[kConfigNetwork] = 20;
    NetworkEditor_Load(state);
    EXPECT_EQ(editorValues.network.dhcp, 1);
    EXPECT_STREQ(editorValues.network.address, "192.168.001.029:00000");
    EXPECT_STREQ(editorValues.network.netmask, "255.255.255.000:00000");
    EXPECT_STREQ(editorValues.network.gateway, "192.168.001.001:00000");
    EXPECT_EQ(navigation.focusIndex[kConfigNetwork], 0);

    // A report that is already padded, with a port of only four digits, must come out in the same
    // layout.
    SET_TEXT(state.ethernetAddress, "000.000.000.000:0000");
    state.dhcpEnabled = 0;
    NetworkEditor_Load(state);
    EXPECT_EQ(editorValues.network.dhcp, 0);
    EXPECT_STREQ(editorValues.network.address, "000.000.000.000:00000");
}

TEST_F(NetworkEditorTest, DhcpTogglesWithEveryArrow) {
    NetworkEditor_Load(state);
    for (char key : {'u', 'd', 'l', 'r'}) {
        const int before = editorValues.network.dhcp;
        const char keys[] = {key, '\0'};
        EXPECT_EQ(Press(NetworkEditor_Step, kConfigNetwork, 0, keys), kEditValueChanged);
        EXPECT_NE(editorValues.network.dhcp, before) << key;
    }
    // A key that is not an arrow changes nothing and reports no effect.
    EXPECT_EQ(Press(NetworkEditor_Step, kConfigNetwork, 0, "x"), kEditNothing);
}

// Field 0 is the DHCP flag; the address digits are fields 1 to 12, the netmask 13 to 24 and the
// gateway 25 to 36. Field 19 is therefore the first digit of the third netmask octet, and 2
// stepped up wraps to 0, turning 255 into 055. Field 25 makes 192 into 292, which is too large, so
// the tens digit is cleared and 202 remains. All three rows are compared to catch a step that hits
// the wrong one.
TEST_F(NetworkEditorTest, DigitFieldsStepTheirOwnRow) {
    const struct {
        int field;
        const char* keys;
        const char* address;
        const char* netmask;
        const char* gateway;
    } cases[] = {
        {12, "u", "192.168.001.020:00000", "255.255.255.000:00000", "192.168.001.001:00000"},
        {1, "d", "092.168.001.029:00000", "255.255.255.000:00000", "192.168.001.001:00000"},
        {24, "d", "192.168.001.029:00000", "255.255.255.009:00000", "192.168.001.001:00000"},
        {19, "u", "192.168.001.029:00000", "255.255.055.000:00000", "192.168.001.001:00000"},
        {25, "u", "192.168.001.029:00000", "255.255.255.000:00000", "202.168.001.001:00000"},
        {36, "d", "192.168.001.029:00000", "255.255.255.000:00000", "192.168.001.000:00000"},
    };
    for (const auto& c : cases) {
        NetworkEditor_Load(state);
        EXPECT_EQ(Press(NetworkEditor_Step, kConfigNetwork, c.field, c.keys), kEditValueChanged);
        EXPECT_STREQ(editorValues.network.address, c.address) << c.field;
        EXPECT_STREQ(editorValues.network.netmask, c.netmask) << c.field;
        EXPECT_STREQ(editorValues.network.gateway, c.gateway) << c.field;
    }
}

// Unlike the caster digits, a row does not wrap or lead into the next one: right from 12 and left
// from 13 are both refused. A refused move must also report no effect, not just leave the focus in
// place.
TEST_F(NetworkEditorTest, SidewaysMovesStayInsideTheRow) {
    NetworkEditor_Load(state);
    const struct {
        int from;
        char key;
        int to; // same as from: refused
    } moves[] = {{1, 'l', 1},   {1, 'r', 2},   {12, 'r', 12}, {12, 'l', 11}, {13, 'l', 13},
                 {24, 'r', 24}, {25, 'l', 25}, {36, 'r', 36}, {36, 'l', 35}, {30, 'r', 31}};
    for (const auto& m : moves) {
        const char keys[] = {m.key, '\0'};
        const int effect = Press(NetworkEditor_Step, kConfigNetwork, m.from, keys);
        EXPECT_EQ(navigation.focusIndex[kConfigNetwork], m.to) << m.from << m.key;
        EXPECT_EQ(effect, m.to == m.from ? kEditNothing : kEditFocusMoved) << m.from << m.key;
    }
    EXPECT_STREQ(editorValues.network.address, "192.168.001.029:00000");
}

// With DHCP on, a single line goes out and the addresses are held back. Once it is switched off
// they follow in the order address, gateway, netmask, padded but without the port part.
TEST_F(NetworkEditorTest, CommitSendsDhcpOrTheAddresses) {
    state.dhcpEnabled = 1;
    NetworkEditor_Load(state);
    EXPECT_EQ(Committed(NetworkEditor_Commit), "@dhcp,on\n");
    Press(NetworkEditor_Step, kConfigNetwork, 0, "u");
    Press(NetworkEditor_Step, kConfigNetwork, 12, "u");
    EXPECT_EQ(Committed(NetworkEditor_Commit),
              "@dhcp,off\n@ethernet,192.168.001.020\n@gateway,192.168.001.001\n"
              "@netmask,255.255.255.000\n");
}

// ---------------------------------------------------------------- system

using SystemEditorTest = EditorTest;

// The radio cases fit a test of the second letter in either case: "xn" counts as on, while "N"
// alone is off. Each antenna flag depends on its own name occurring in the text, so "RF2" sets
// only the second. For the log, "LOG ON" counts as enabled but the empty text does not.
TEST_F(SystemEditorTest, LoadReadsTheReportedTexts) {
    const struct {
        const char* wifi;
        const char* gsm;
        const char* antenna;
        const char* log;
        int wifiOn, gsmOn, antenna1, antenna2, logging;
    } cases[] = {
        {"ON", "on", "RF1-RF2", "ENABLED", 1, 1, 1, 1, 1},
        {"OFF", "OFF", "RF2", "DISABLED", 0, 0, 0, 1, 0},
        {"", "", "", "", 0, 0, 0, 0, 0},
        {"xn", "N", "RF1", "LOG ON", 1, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SET_TEXT(state.wifiStatus, c.wifi);
        SET_TEXT(state.gsmStatus, c.gsm);
        SET_TEXT(state.antennaStatus, c.antenna);
        SET_TEXT(state.logStatus, c.log);
        SystemEditor_Load(state);
        const SystemEditor& e = editorValues.system;
        EXPECT_EQ(e.wifi, c.wifiOn) << c.wifi;
        EXPECT_EQ(e.gsm, c.gsmOn) << c.gsm;
        EXPECT_EQ(e.antenna1, c.antenna1) << c.antenna;
        EXPECT_EQ(e.antenna2, c.antenna2) << c.antenna;
        EXPECT_EQ(e.logging, c.logging) << c.log;
    }
}

TEST_F(SystemEditorTest, LoadStartsOneShotsOffAndReadsRoleAndBrightness) {
    const struct {
        int brightness, percent;
    } cases[] = {{64, 50}, {65, 51}, {10, 0}, {13, 10}, {128, 100}, {0, 0}, {255, 100}, {-40, 0}};
    for (const auto& c : cases) {
        state.brightness = c.brightness;
        // Both one-shot requests are armed before the load, which has to clear them; otherwise a
        // request left from an earlier visit would go out with the next commit.
        editorValues.system.factoryReset = 1;
        editorValues.system.deleteLogs = 1;
        navigation.focusIndex[kConfigSystem] = 6;
        SystemEditor_Load(state);
        EXPECT_EQ(editorValues.system.brightnessPercent, c.percent) << c.brightness;
        EXPECT_EQ(editorValues.system.factoryReset, 0);
        EXPECT_EQ(editorValues.system.deleteLogs, 0);
        EXPECT_EQ(navigation.focusIndex[kConfigSystem], 0);
    }
    // Only mode 1 loads as 1; any other value tried, such as 2, becomes 0.
    for (int mode : {1, 0, 2}) {
        state.rtkMode = mode;
        SystemEditor_Load(state);
        EXPECT_EQ(editorValues.system.rtkMode, mode == 1 ? 1 : 0) << mode;
    }
}

TEST_F(SystemEditorTest, FlagFieldsToggleTheirOwnFlag) {
    // The position in this table is the field number on the screen. Brightness is not a flag, so
    // its slot is null and the loop skips it. The gsm member has no field here.
    int SystemEditor::*const flags[] = {
        &SystemEditor::wifi,      &SystemEditor::antenna1,     &SystemEditor::antenna2,
        &SystemEditor::logging,   &SystemEditor::factoryReset, &SystemEditor::deleteLogs,
        nullptr /* brightness */, &SystemEditor::rtkMode,
    };
    for (int field = 0; field < 8; ++field) {
        if (!flags[field]) continue;
        SystemEditor_Load(state);
        const SystemEditor before = editorValues.system;
        Press(SystemEditor_Step, kConfigSystem, field, "r");
        SystemEditor expected = before;
        expected.*flags[field] = 1;
        // Comparing the whole object shows that no other member changed, gsm and brightness
        // included. The expected 1 relies on the zeroed state, from which each flag loads as 0.
        EXPECT_EQ(std::memcmp(&editorValues.system, &expected, sizeof expected), 0) << field;
        Press(SystemEditor_Step, kConfigSystem, field, "l");
        EXPECT_EQ(editorValues.system.*flags[field], 0) << field;
    }
}

// Steps are made in percent, not in duty: 64 loads as 50, so left gives 40 and "uu" gives 70. The
// range wraps between 100 and 0.
TEST_F(SystemEditorTest, BrightnessStepsTenAndWraps) {
    const struct {
        int duty;
        const char* keys;
        int percent;
    } cases[] = {{128, "u", 0}, {0, "d", 100}, {64, "l", 40}, {64, "r", 60}, {64, "uu", 70}};
    for (const auto& c : cases) {
        state.brightness = c.duty;
        SystemEditor_Load(state);
        Press(SystemEditor_Step, kConfigSystem, 6, c.keys);
        EXPECT_EQ(editorValues.system.brightnessPercent, c.percent) << c.duty << c.keys;
    }
}

// Brightness is converted back to duty: 50 percent returns the original 64, and 60 percent is
// 76.8, sent as 77. The reset and delete lines appear only while their flags are set, between
// logstat and rtkmode.
TEST_F(SystemEditorTest, CommitSendsEveryLineInOrder) {
    SET_TEXT(state.wifiStatus, "OFF");
    SET_TEXT(state.gsmStatus, "ON");
    SET_TEXT(state.antennaStatus, "RF1");
    SET_TEXT(state.logStatus, "DISABLED");
    state.brightness = 64;
    state.rtkMode = 1;
    SystemEditor_Load(state);
    EXPECT_EQ(Committed(SystemEditor_Commit),
              "@wifistat,,OFF\n@gsmstat,ON\n@antenna,RF1\n@brightness,64\n@logstat,DISABLED\n"
              "@rtkmode,1\n");

    // Field 1 is left out so that the first antenna stays on and the commit names both. The GSM
    // line remains ON because none of these fields changes it.
    for (int field : {0, 2, 3, 4, 5, 7})
        Press(SystemEditor_Step, kConfigSystem, field, "u");
    Press(SystemEditor_Step, kConfigSystem, 6, "u");
    EXPECT_EQ(Committed(SystemEditor_Commit),
              "@wifistat,,ON\n@gsmstat,ON\n@antenna,RF1-RF2\n@brightness,77\n@logstat,ENABLED\n"
              "@freset\n@deletelogs\n@rtkmode,0\n");
}

} // namespace
