// Navigation through the real App_Logic: keys forwarded by a test service,
// then the navigation state, the active pages and the command lines sent.

#include "ControllerFixture.h"

namespace {

constexpr char kRover[] =
    "@rtkmode,1\n@uhfpresent,1\n@span,0,0,0,0,0,0,0,0,0,0,0,0,1\n@headingoffset,0,1\n";

class NavigationTest : public ControllerFixture {};

TEST_F(NavigationTest, FirstFrameConnectsThenSendsScreenBeforeVersion) {
    EXPECT_EQ(Connect(), "@current_screen,0\n@appversion,v0.00#u\n");
    Frame();
    EXPECT_EQ(Sent(), ""); // both are sent once
    // Menu mode on entry 0: the position status page under the status bar.
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotPositionStatusPage, kSlotStatusBarPage}));
}

struct MenuCase {
    const char* name;
    const char* status; // status lines before the keys
    const char* keys;
    int statusIndex;
    const char* sent; // command lines sent by the keys
};

class MenuMoves : public NavigationTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuMoves, SelectionAndCurrentScreen) {
    const MenuCase& c = GetParam();
    Connect();
    Status(c.status);
    Sent();
    Keys(c.keys);
    EXPECT_EQ(navigation.statusIndex, c.statusIndex);
    EXPECT_EQ(navigation.configIndex, -1);
    EXPECT_EQ(Sent(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuMoves,
    ::testing::Values(
        MenuCase{"RoverAllAvailable", kRover, "rr", 2, "@current_screen,1\n@current_screen,2\n"},
        // Without heading offset and INS span, "r" from 0 lands on GNSS.
        MenuCase{"SkipsHeadingAndIns", "@rtkmode,1\n@uhfpresent,1\n", "r", 3,
                 "@current_screen,3\n"},
        MenuCase{"NoUhfSkipsEntry6", "@rtkmode,1\n@uhfpresent,0\n", "rrrrrrr", 10,
                 "@current_screen,3\n@current_screen,4\n@current_screen,5\n@current_screen,7\n"
                 "@current_screen,8\n@current_screen,9\n@current_screen,10\n"},
        MenuCase{"BaseSkipsCorrectionLinks", "@rtkmode,0\n@uhfpresent,1\n", "rr", 8,
                 "@current_screen,3\n@current_screen,8\n"},
        MenuCase{"LeftAtZeroSendsNothing", kRover, "l", 0, ""},
        MenuCase{"RightAtTwelveSendsNothing", kRover, "rrrrrrrrrrrrr", 12,
                 "@current_screen,1\n@current_screen,2\n@current_screen,3\n@current_screen,4\n"
                 "@current_screen,5\n@current_screen,6\n@current_screen,7\n@current_screen,8\n"
                 "@current_screen,9\n@current_screen,10\n@current_screen,11\n@current_screen,12\n"},
        MenuCase{"UpAndDownLeadNowhere", kRover, "rud", 1, "@current_screen,1\n"},
        MenuCase{"HomeSelectsZero", kRover, "rrrh", 0,
                 "@current_screen,1\n@current_screen,2\n@current_screen,3\n@current_screen,0\n"},
        MenuCase{"OtherKeysOnlyCountAsActivity", kRover, "xb", 0, ""},
        // "l" from GNSS with heading and INS withdrawn finds no entry before 0.
        MenuCase{"LeftSkipsToFirstAvailable", "@rtkmode,1\n", "rl", 0,
                 "@current_screen,3\n@current_screen,0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenCase {
    const char* name;
    const char* status;
    const char* keys; // keys that select the entry, then "o"
    int configIndex;
    int activeSlot;
};

class OpenScreens : public NavigationTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenScreens, OkOpensTheEntrysConfiguration) {
    const OpenCase& c = GetParam();
    Connect();
    Status(c.status);
    Keys(c.keys);
    EXPECT_EQ(navigation.configIndex, c.configIndex);
    EXPECT_EQ(navigation.editMode, 0);
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{c.activeSlot, kSlotStatusBarPage}));
}

INSTANTIATE_TEST_SUITE_P(
    Open, OpenScreens,
    ::testing::Values(
        OpenCase{"RoverPosition", kRover, "o", kConfigPosition, kSlotPositionConfigPage},
        OpenCase{"BasePosition", "@rtkmode,0\n", "o", kConfigBaseStation,
                 kSlotBaseStationConfigPage},
        OpenCase{"Heading", kRover, "ro", kConfigHeading, kSlotHeadingConfigPage},
        OpenCase{"Uhf", kRover, "rrrrrro", kConfigUhf, kSlotUhfConfigPage},
        OpenCase{"GsmOpensNothing", kRover, "rrrrrrro", -1, kSlotGsmStatusPage},
        OpenCase{"SerialPorts", kRover, "rrrrrrrro", kConfigSerialPorts, kSlotSerialConfigPage},
        OpenCase{"System", kRover, "rrrrrrrrrrro", kConfigSystem, kSlotSystemConfigPage},
        OpenCase{"SystemInfoOpensNothing", kRover, "rrrrrrrrrrrro", -1, kSlotSystemInfoPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ConfigurationScreenFocusEditAndLeave) {
    Connect();
    Status(std::string(kRover) + "@headingoffset,75.5,1\n");
    Keys("ro"); // heading configuration, focus on the sign
    ASSERT_EQ(navigation.configIndex, kConfigHeading);
    EXPECT_EQ(navigation.focusIndex[kConfigHeading], 0);
    Sent();
    Keys("rr"); // focus to the tens digit
    EXPECT_EQ(navigation.focusIndex[kConfigHeading], 2);
    EXPECT_EQ(Sent(), "@current_screen,1\n@current_screen,1\n");
    Keys("o");
    EXPECT_EQ(navigation.editMode, 1);
    Keys("u"); // +075.50 -> +085.50: a value change only
    EXPECT_STREQ(editorValues.heading.row, "+085.50");
    EXPECT_EQ(Sent(), "@current_screen,1\n"); // entering edit mode only
    Keys("o");                                // commit
    EXPECT_EQ(navigation.editMode, 0);
    EXPECT_EQ(Sent(), "@headingoffset,+085.50\n@current_screen,1\n");
    // The edited digits stay until the service reports.
    EXPECT_STREQ(editorValues.heading.row, "+085.50");
    Keys("b");
    EXPECT_EQ(navigation.configIndex, -1);
    EXPECT_EQ(navigation.statusIndex, 1);
}

TEST_F(NavigationTest, BackInEditModeReloadsAndHomeSendsNothing) {
    Connect();
    Status(std::string(kRover) + "@headingoffset,75.5,1\n");
    Keys("rorrou");
    ASSERT_STREQ(editorValues.heading.row, "+085.50");
    Keys("b"); // discards the edit: the reported value shows again
    EXPECT_EQ(navigation.editMode, 0);
    EXPECT_EQ(navigation.configIndex, kConfigHeading);
    EXPECT_STREQ(editorValues.heading.row, "+075.50");
    Sent();
    Keys("oudh"); // edit, change, leave with home: nothing sent but the screen
    EXPECT_EQ(navigation.editMode, 0);
    EXPECT_EQ(navigation.configIndex, -1);
    EXPECT_EQ(navigation.statusIndex, 0);
    std::string sent = Sent();
    EXPECT_EQ(sent.find("@headingoffset"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 18), "@current_screen,0\n");
}

struct RefusalCase {
    const char* name;
    const char* status;
    const char* open; // keys that open the screen
    const char* keys; // focus keys
    int screen;
    int focus; // focus afterwards
};

class FocusRefusals : public NavigationTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FocusRefusals, FocusMoves) {
    const RefusalCase& c = GetParam();
    Connect();
    Status(c.status);
    Keys(c.open);
    ASSERT_EQ(navigation.configIndex, c.screen);
    Keys(c.keys);
    EXPECT_EQ(navigation.focusIndex[c.screen], c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FocusRefusals,
    ::testing::Values(
        RefusalCase{"NetworkDhcpOnHoldsFocus", "@rtkmode,1\n@dhcp,1\n", "rrrrrrro", "d",
                    kConfigNetwork, 0},
        RefusalCase{"NetworkDhcpOffMoves", "@rtkmode,1\n@dhcp,0\n", "rrrrrrro", "d", kConfigNetwork,
                    13},
        RefusalCase{"MskAutomaticHoldsFocus", "@rtkmode,1\n@mskconfig,0,AUTO,300\n", "rrro", "d",
                    kConfigMsk, 0},
        RefusalCase{"MskManualMoves", "@rtkmode,1\n@mskconfig,0,MANUAL,300\n", "rrro", "d",
                    kConfigMsk, 1},
        RefusalCase{"LbandAutomaticRefusesLeftRight", "@rtkmode,1\n@lbandmode,AUTO\n", "rro", "dr",
                    kConfigLband, 1},
        RefusalCase{"LbandManualMovesRight", "@rtkmode,1\n@lbandmode,MANUAL\n", "rro", "dr",
                    kConfigLband, 2},
        RefusalCase{"SerialPairsRefusedForInputMode",
                    "@rtkmode,1\n@serialcom,1,RTCMV3 IN,RS232,115200,8,1,N,0,Y,\n", "rrrrro", "dd",
                    kConfigSerialPorts, 1},
        RefusalCase{"SerialPairsOpenForNmeaOut",
                    "@rtkmode,1\n@serialcom,1,NMEA OUT,RS232,115200,8,1,N,0,Y,GGA-  1;\n", "rrrrro",
                    "dd", kConfigSerialPorts, 7},
        // TCP: the remote address and port digits are never focused.
        RefusalCase{"NetPortTcpSkipsAddressRight",
                    "@rtkmode,1\n@ethcom,1,NMEA OUT,TCP,010.000.000.001:05000,\n", "rrrrrro", "dr",
                    kConfigNetworkPorts, 19},
        // From the mode field "l" leads to the last port digit, which becomes the protocol.
        RefusalCase{"NetPortTcpSkipsAddressLeft",
                    "@rtkmode,1\n@ethcom,1,NMEA OUT,TCP,010.000.000.001:05000,\n", "rrrrrro", "dll",
                    kConfigNetworkPorts, 1},
        RefusalCase{"NetPortUdpEntersAddress",
                    "@rtkmode,1\n@ethcom,1,NMEA OUT,UDP,010.000.000.001:05000,\n", "rrrrrro", "dr",
                    kConfigNetworkPorts, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ScreenSaverPhasesOnTheVirtualClock) {
    Connect();
    Frame();
    Seconds(119);
    EXPECT_EQ(navigation.saverPhase, -1);
    Sent();
    Seconds(1);
    EXPECT_EQ(navigation.saverPhase, 0);
    EXPECT_EQ(Sent(), "@current_screen,0\n");
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotScreenSaverPageMiddle, kSlotStatusBarPage}));
    const int expected[] = {1, 2, 3, 0};
    const int shown[] = {kSlotScreenSaverPageHigh, kSlotScreenSaverPageMiddle,
                         kSlotScreenSaverPageLow, kSlotScreenSaverPageMiddle};
    for (int i = 0; i < 4; ++i) {
        Seconds(299);
        EXPECT_EQ(navigation.saverPhase, expected[i] == 0 ? 3 : expected[i] - 1);
        Seconds(1);
        EXPECT_EQ(navigation.saverPhase, expected[i]);
        EXPECT_EQ(ActiveSlots(), (std::vector<int>{shown[i], kSlotStatusBarPage}));
    }
}

TEST_F(NavigationTest, KeyDuringScreenSaverOnlyWakes) {
    Connect();
    Status(kRover);
    Seconds(121);
    ASSERT_EQ(navigation.saverPhase, 0);
    Keys("r");
    EXPECT_EQ(navigation.saverPhase, -1);
    EXPECT_EQ(navigation.statusIndex, 0);
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotPositionStatusPage, kSlotStatusBarPage}));
    Keys("r");
    EXPECT_EQ(navigation.statusIndex, 1);
    // Keys restart the countdown: 119 s later the saver has not started.
    Seconds(119);
    EXPECT_EQ(navigation.saverPhase, -1);
}

// A new connection resets the state record; that reset is no key press, so
// the saver goes on and the new service hears the screen once.
TEST_F(NavigationTest, ReconnectDuringTheScreenSaverLeavesItRunning) {
    Connect();
    Status(kRover);
    Seconds(121);
    ASSERT_EQ(navigation.saverPhase, 0);
    Sent();

    server->CloseClient();
    testing::internal::CaptureStdout();
    const bool reconnected = linktest::WaitFor([&] {
        Frame();
        return server->Accept(1);
    });
    // The frames that take the new connection's start values.
    for (int i = 0; i < 3; ++i)
        Frame();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reconnected);
    EXPECT_EQ(Sent(), "@current_screen,0\n@appversion,v0.00#u\n");
    EXPECT_EQ(navigation.saverPhase, 0);
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotScreenSaverPageMiddle, kSlotStatusBarPage}));
    // The saver still steps on its own count, and a real key still wakes it.
    Seconds(300);
    EXPECT_EQ(navigation.saverPhase, 1);
    Keys("r");
    EXPECT_EQ(navigation.saverPhase, -1);
    EXPECT_EQ(navigation.statusIndex, 0);
}

TEST_F(NavigationTest, EditModeSurvivesTheScreenSaver) {
    Connect();
    Status(std::string(kRover) + "@headingoffset,75.5,1\n@screen_saver,1,10,5,20\n");
    Keys("roo");
    ASSERT_EQ(navigation.editMode, 1);
    Seconds(11);
    ASSERT_EQ(navigation.saverPhase, 0);
    Keys("u"); // wakes only
    EXPECT_EQ(navigation.editMode, 1);
    EXPECT_STREQ(editorValues.heading.row, "+075.50");
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotHeadingConfigPage, kSlotStatusBarPage}));
}

TEST_F(NavigationTest, InformationPageCoversTheOpenScreen) {
    Connect();
    Status(kRover);
    Keys("rrrro");
    ASSERT_EQ(navigation.configIndex, kConfigLband);
    Status("@info_screen,1,1,A,B,C,D,E,F,G\n");
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotInfoPage, kSlotStatusBarPage}));
    Status("@info_screen,0,1,A,B,C,D,E,F,G\n");
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotLbandConfigPage, kSlotStatusBarPage}));
}

// Keys still reach the screen under the information page; when the page
// comes back it shows what they did, not what it showed before.
TEST_F(NavigationTest, ScreenEditedUnderTheInformationPageShowsTheEditsWhenUncovered) {
    Connect();
    Status(std::string(kRover) + "@headingoffset,75.5,1\n");
    Keys("ro");
    ASSERT_EQ(navigation.configIndex, kConfigHeading);
    Page* page = PageAt(kSlotHeadingConfigPage);
    constexpr int kTitle = 6; // after the six offset fields
    ASSERT_EQ(std::string(Page_Text(page, kTitle)), "HEADING CFG");
    Status("@info_screen,1,1,A,B,C,D,E,F,G\n");
    Keys("ou");
    ASSERT_EQ(navigation.editMode, 1);
    const std::string edited = editorValues.heading.row;
    ASSERT_NE(edited, "+075.50");
    Status("@info_screen,0,1,A,B,C,D,E,F,G\n");
    EXPECT_EQ(std::string(Page_Text(page, kTitle)), " EDIT MODE < > ");
    std::string digits;
    for (int field = 0; field < 6; ++field)
        digits += Page_Text(page, field);
    EXPECT_EQ(digits, edited.substr(0, 4) + edited.substr(5));
}

} // namespace
