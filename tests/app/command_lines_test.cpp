// Outbound command lines: exact texts, how they are grouped into sends, and
// refusal of values outside their lists.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandLines.h"
#include "CommandValueLists.h"

namespace {

// Calls the command builders with fixed arguments and compares the CommandSends they fill. Texts
// turns such a result into a vector, so the number of sends and their exact characters, padding
// and line ends included, take part in the comparison. One parameterised suite covers accepted
// input (return 0), another refused input (return -1 and no sends). The plain tests cover the
// message tail, the brightness scale and the value lists that give the index arguments their
// meaning.
std::vector<std::string> Texts(const CommandSends& sends) {
    return std::vector<std::string>(sends.texts, sends.texts + sends.count);
}

// Index 0 is the "---" entry in the message and rate lists, and a pair of zeros adds nothing to a
// tail.
PortMessagePair kNoMessages[kPortMessagePairCount] = {};

// Each string in sends is one separate send and may hold several lines, as "@lbandmode" and
// "@lbandmanual" do in the manual L-band cases; splitting them into two sends would fail the
// comparison.
struct CommandCase {
    const char* name;
    std::function<int(CommandSends*)> build;
    std::vector<std::string> sends;
};

class CommandLinesTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLinesTest, BuildsExactSends) {
    const CommandCase& c = GetParam();
    CommandSends out;
    // The count starts out wrong, so it can match only if the builder sets it itself.
    out.count = -1;
    ASSERT_EQ(c.build(&out), 0);
    EXPECT_EQ(Texts(out), c.sends);
}

// A valid rover port that several refusal cases below copy and then spoil. Members left at zero
// pick the first list entry, which gives RS422, 8, N, 1 and Y; baud index 2 is 115200, and the
// pair {1, 1} is GGA at the first rate, sent as "GGA-  1;".
SerialPortCommand NmeaSerialPort() {
    SerialPortCommand port{};
    port.port = 1;
    port.rtkMode = 1;
    port.modeIndex = 5; // "NMEA OUT "
    port.baudIndex = 2;
    port.messages[0] = {1, 1};
    return port;
}

// Frequencies arrive as whole digits and are scaled by the builder. L-band is 1500 + digits /
// 10000, so 250000 gives 1525 and 591234 gives 1559.1234. UHF is 400 + digits / 10000, so 751234
// gives 475.1234. MSK is digits / 10, so 2835 gives 283.5. All three are sent with six decimals.
const CommandCase kCommandCases[] = {
    {"AppVersion",
     [](CommandSends* o) { return Command_AppVersion(o); },
     {"@appversion,v0.00#u\n"}},
    {"CurrentScreen",
     [](CommandSends* o) { return Command_CurrentScreen(12, o); },
     {"@current_screen,12\n"}},
    {"PositionKeepsPaddedTexts",
     [](CommandSends* o) {
         // Source 0 and format 1 pick "UHF" and "CMR" with their trailing blanks. The colon in the
         // address text is sent as a comma, so address and port become two fields.
         return Command_Position({0, 1, "192.168.001.002:02101", 3}, o);
     },
     {"@correction,UHF  ,CMR   \n", "@ntrip_ip,192.168.001.002:02101,3\n"}},
    {"PositionMskAlwaysRtcmV2",
     [](CommandSends* o) {
         // Format index 0 would be RTCMV3, but source 2, MSK, overrides the choice.
         return Command_Position({2, 0, "010.000.000.001:00080", 0}, o);
     },
     {"@correction,MSK  ,RTCMV2\n", "@ntrip_ip,010.000.000.001:00080,0\n"}},
    {"HeadingNegative",
     [](CommandSends* o) { return Command_HeadingOffset(-179.99, o); },
     {"@headingoffset,-179.99\n"}},
    {"HeadingPositivePadded",
     [](CommandSends* o) { return Command_HeadingOffset(5, o); },
     {"@headingoffset,+005.00\n"}},
    {"InsSpan",
     [](CommandSends* o) {
         // Each offset is sent with a sign, three digits before the point and three after it, so
         // 1.5 becomes +001.500 and zero becomes +000.000.
         const double offsets[12] = {1.5, -2.25, 0, 100, -100, 0.001, 180, -179.99, 0, 0, 0, 0};
         return Command_InsSpan(offsets, o);
     },
     {"@span,+001.500,-002.250,+000.000,+100.000,-100.000,+000.001,+180.000,-179.990,"
      "+000.000,+000.000,+000.000,+000.000\n"}},
    {"Gnss",
     [](CommandSends* o) { return Command_Gnss(1, 10, o); },
     {"@ppsconfig,NEG\n", "@trackstat,,,,,10.000000\n"}},
    {"LbandAuto",
     [](CommandSends* o) { return Command_Lband(false, 0, 0, o); },
     {"@lbandmode,AUTO\n"}},
    {"LbandManualIsOneSend",
     [](CommandSends* o) { return Command_Lband(true, 3, 250000, o); },
     {"@lbandmode,MANUAL\n@lbandmanual,1525.000000, 600\n"}},
    {"LbandManualDecimals",
     [](CommandSends* o) { return Command_Lband(true, 0, 591234, o); },
     {"@lbandmode,MANUAL\n@lbandmanual,1559.123400,4800\n"}},
    {"MskManual",
     [](CommandSends* o) { return Command_Msk(true, 2835, o); },
     {"@mskconfig,,283.500000,,MANUAL\n"}},
    {"MskAuto",
     [](CommandSends* o) { return Command_Msk(false, 3250, o); },
     {"@mskconfig,,325.000000,, AUTO \n"}},
    {"Uhf",
     [](CommandSends* o) { return Command_Uhf(0, 751234, 2, o); },
     {"@uhfconfig,Rx,475.123400,2\n"}},
    {"UhfWithoutCompatibility",
     [](CommandSends* o) { return Command_Uhf(0, 100000, -1, o); },
     {"@uhfconfig,Rx,410.000000,-1\n"}},
    {"SerialNmeaPort",
     [](CommandSends* o) { return Command_SerialPort(NmeaSerialPort(), o); },
     {"@serialcom,1,NMEA OUT ,RS422,115200,8,N,1,,Y,GGA-  1;\n"}},
    {"SerialBasePortInsLists",
     [](CommandSends* o) {
         SerialPortCommand port{};
         port.port = 3;
         port.rtkMode = 0;
         port.modeIndex = 3; // "RTCMV3 OUT": not NMEA, so INS lists
         port.standardIndex = 1;
         port.baudIndex = 8;
         port.dataBitsIndex = 1;
         port.parityIndex = 2;
         port.stopBitsIndex = 1;
         port.portFlagIndex = 1;
         // Message 2 and rate 9 give PVA-200. The NMEA rate list ends at index 7, so this pair is
         // valid only with the INS lists.
         port.messages[0] = {2, 9};
         return Command_SerialPort(port, o);
     },
     {"@serialcom,3,RTCMV3 OUT,RS232,  2400,7,O,2,,N,PVA-200;\n"}},
    {"NetworkPort",
     [](CommandSends* o) {
         NetworkPortCommand port{};
         port.port = 2;
         port.rtkMode = 1;
         port.modeIndex = 3; // " INS OUT"
         port.protocolIndex = 1;
         port.remoteEnd = "192.168.001.010:05000";
         port.messages[4] = {2, 1};
         return Command_NetworkPort(port, o);
     },
     {"@ethcom,2, INS OUT,UDP,192.168.001.010:05000,PVA-NEW;\n"}},
    {"NetworkPortBaseNoMessages",
     [](CommandSends* o) {
         NetworkPortCommand port{};
         port.port = 1;
         port.rtkMode = 0;
         port.modeIndex = 4;
         port.remoteEnd = "000.000.000.000:00000";
         return Command_NetworkPort(port, o);
     },
     {"@ethcom,1, QUIX OUT ,TCP,000.000.000.000:00000,\n"}},
    {"DhcpOn",
     [](CommandSends* o) {
         return Command_Network({true, "x", "y", "z"}, o);
     },
     {"@dhcp,on\n"}},
    {"DhcpOffSendsPairGatewayNetmask",
     [](CommandSends* o) {
         return Command_Network(
             {false, "192.168.001.050:00000", "255.255.255.000:00000", "192.168.001.001"}, o);
     },
     {"@dhcp,off\n@ethernet,192.168.001.050\n", "@gateway,192.168.001.001\n",
      "@netmask,255.255.255.000\n"}},
    {"SystemEverythingOn",
     [](CommandSends* o) {
         // The flags drive, in this order, wifistat, gsmstat, antenna RF1, antenna RF2, logstat,
         // freset, deletelogs and rtkmode; the last value is the brightness in percent, where 50
         // is sent as 64.
         return Command_System({true, true, true, true, true, true, true, true, 50}, o);
     },
     {"@wifistat,,ON\n", "@gsmstat,ON\n", "@antenna,RF1-RF2\n", "@brightness,64\n",
      "@logstat,ENABLED\n", "@freset\n", "@deletelogs\n", "@rtkmode,1\n"}},
    {"SystemEverythingOff",
     [](CommandSends* o) {
         // freset and deletelogs have no off form and are left out when their flag is false, so
         // eight sends shrink to six. The others are sent either way, with an empty field when no
         // antenna is chosen.
         return Command_System({false, false, false, false, false, false, false, false, 0}, o);
     },
     {"@wifistat,,OFF\n", "@gsmstat,OFF\n", "@antenna,\n", "@brightness,1\n", "@logstat,DISABLED\n",
      "@rtkmode,0\n"}},
    {"SystemSingleAntennas",
     [](CommandSends* o) {
         return Command_System({false, true, false, true, false, false, true, true, 100}, o);
     },
     {"@wifistat,,OFF\n", "@gsmstat,ON\n", "@antenna,RF2\n", "@brightness,128\n",
      "@logstat,DISABLED\n", "@deletelogs\n", "@rtkmode,1\n"}},
    {"BaseStation",
     [](CommandSends* o) {
         // Both coordinates are rounded to seven decimals: 51.123456789 becomes +51.1234568.
         // Latitude is padded to two digits before the point, longitude to three and height to
         // four.
         return Command_BaseStation({"BASE", "0", 51.123456789, -1.987654321, 123.456}, o);
     },
     {"@rtkbase,BASE,0,+51.1234568,-001.9876543,+0123.456\n"}},
    {"BaseStationNegativeHeight",
     [](CommandSends* o) {
         return Command_BaseStation({"a", "b", -90, 180, -1000}, o);
     },
     {"@rtkbase,a,b,-90.0000000,+180.0000000,-1000.000\n"}},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandLinesTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CommandLines, AntennaOneAlone) {
    CommandSends out;
    ASSERT_EQ(Command_System({false, false, true, false, false, false, false, false, 50}, &out), 0);
    EXPECT_STREQ(out.texts[2], "@antenna,RF1\n");
}

struct RejectCase {
    const char* name;
    std::function<int(CommandSends*)> build;
};

class CommandRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(CommandRejectTest, RefusesAndSendsNothing) {
    CommandSends out;
    // A stale count must not survive a refusal, or a caller looping over it would send old or
    // half-built texts.
    out.count = 5;
    EXPECT_EQ(GetParam().build(&out), -1);
    EXPECT_EQ(out.count, 0);
}

const RejectCase kRejectCases[] = {
    {"SourceOutOfList",
     [](CommandSends* o) {
         return Command_Position({4, 0, "a", 0}, o);
     }},
    {"FormatNegative",
     [](CommandSends* o) {
         return Command_Position({0, -1, "a", 0}, o);
     }},
    {"CasterMissing",
     [](CommandSends* o) {
         return Command_Position({0, 0, nullptr, 0}, o);
     }},
    {"MenuEntryAbove12", [](CommandSends* o) { return Command_CurrentScreen(13, o); }},
    {"MenuEntryNegative", [](CommandSends* o) { return Command_CurrentScreen(-1, o); }},
    {"SerialPortZero",
     [](CommandSends* o) {
         SerialPortCommand port = NmeaSerialPort();
         port.port = 0;
         return Command_SerialPort(port, o);
     }},
    {"NetworkPortFour",
     [](CommandSends* o) {
         NetworkPortCommand port{};
         port.port = 4;
         port.rtkMode = 1;
         port.remoteEnd = "000.000.000.000:00000";
         return Command_NetworkPort(port, o);
     }},
    {"PpsOutOfList", [](CommandSends* o) { return Command_Gnss(3, 10, o); }},
    {"LbandBaudOutOfList", [](CommandSends* o) { return Command_Lband(true, 4, 0, o); }},
    {"LbandDigitsTooMany", [](CommandSends* o) { return Command_Lband(true, 0, 1000000, o); }},
    {"UhfModeOutOfList", [](CommandSends* o) { return Command_Uhf(1, 0, 0, o); }},
    {"SerialRoverModeOnBase",
     [](CommandSends* o) {
         SerialPortCommand port = NmeaSerialPort();
         port.rtkMode = 0;
         port.modeIndex = 5; // the base list has five entries
         return Command_SerialPort(port, o);
     }},
    {"SerialRateOutOfNmeaList",
     [](CommandSends* o) {
         SerialPortCommand port = NmeaSerialPort();
         // NMEA rates run from index 0 to 7. The bad pair sits in a late slot behind empty ones,
         // so the builder has to check past the first gap.
         port.messages[8] = {1, 8};
         return Command_SerialPort(port, o);
     }},
    {"NetworkProtocolOutOfList",
     [](CommandSends* o) {
         NetworkPortCommand port{};
         port.rtkMode = 1;
         port.protocolIndex = 2;
         port.remoteEnd = "x";
         return Command_NetworkPort(port, o);
     }},
    {"AddressTooLong",
     [](CommandSends* o) {
         // 400 characters are too long for the address; the builder has to refuse the text rather
         // than send a cut one.
         static const std::string longText(400, '1');
         return Command_Network({false, longText.c_str(), "x", "y"}, o);
     }},
    {"RtkTextTooLong",
     [](CommandSends* o) {
         static const std::string longText(300, 'a');
         return Command_BaseStation({longText.c_str(), "b", 0, 0, 0}, o);
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandRejectTest, ::testing::ValuesIn(kRejectCases),
                         [](const ::testing::TestParamInfo<RejectCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CommandMessageList, AppendsOnlyChosenParts) {
    PortMessagePair pairs[kPortMessagePairCount] = {{1, 1}, {0, 0}, {6, 3}, {0, 0}, {8, 4}};
    char tail[128];
    // Three chosen pairs of eight characters each, such as "GGA-  1;", make 24. The returned
    // length leaves out the terminator.
    EXPECT_EQ(Command_MessageList("NMEA OUT ", pairs, tail, sizeof tail), 24);
    EXPECT_STREQ(tail, "GGA-  1;GSV-  5;RMC- 10;");

    // A message without a rate and a rate without a message each add only
    // their own part.
    PortMessagePair halves[kPortMessagePairCount] = {{10, 0}, {0, 7}};
    EXPECT_GE(Command_MessageList("NMEA OUT", halves, tail, sizeof tail), 0);
    EXPECT_STREQ(tail, "ZDA-100;");
}

// The mode text decides which lists the indices refer to: the same pairs {4, 1} and {1, 9} give
// TSS-NEW and HVE-200 for an INS mode and are refused for an NMEA one.
TEST(CommandMessageList, InsListsUnlessModeSaysNmea) {
    PortMessagePair pairs[kPortMessagePairCount] = {{4, 1}, {1, 9}};
    char tail[128];
    ASSERT_GE(Command_MessageList(" INS OUT ", pairs, tail, sizeof tail), 0);
    EXPECT_STREQ(tail, "TSS-NEW;HVE-200;");
    // Index 4 is GSA in the NMEA list, and rate 9 does not exist there.
    EXPECT_EQ(Command_MessageList("NMEA OUT", pairs, tail, sizeof tail), -1);
}

TEST(CommandMessageList, AllEmptyGivesEmptyTail) {
    // Prefilled, so an empty result shows that the terminator was written.
    char tail[8] = "junk";
    EXPECT_EQ(Command_MessageList(" CONFIG ", kNoMessages, tail, sizeof tail), 0);
    EXPECT_STREQ(tail, "");
}

TEST(CommandMessageList, RefusesWhenTheBufferIsShort) {
    PortMessagePair pairs[kPortMessagePairCount] = {{1, 1}, {2, 2}};
    // The two entries need 16 characters and a terminator. Ten bytes have room for the first entry
    // alone, so fitting one is not enough to succeed.
    char tail[10];
    EXPECT_EQ(Command_MessageList("NMEA", pairs, tail, sizeof tail), -1);
}

TEST(CommandBrightness, DutyFromPercent) {
    // From 8 percent up, the cases follow 1.28 times the percentage, rounded: 10 gives 12.8 and so
    // 13, 90 gives 115.2 and so 115. At the low end the result is held at 1: 7 percent would scale
    // to 9 but has to give 1, like 0 percent, while 8 gives 10.
    const struct {
        int percent;
        int duty;
    } cases[] = {{50, 64}, {100, 128}, {0, 1}, {7, 1}, {8, 10}, {10, 13}, {90, 115}};
    for (const auto& c : cases)
        EXPECT_EQ(Command_BrightnessDuty(c.percent), c.duty) << c.percent;
}

TEST(CommandValueLists, TextsKeepTheirPadding) {
    // Order matters as much as text, since commands pass indices: a new entry in the middle would
    // shift the meaning of each later index.
    const struct {
        const ValueList* list;
        std::vector<std::string> entries;
    } cases[] = {
        {&kCorrectionSourceList, {"UHF  ", "GSM  ", "MSK  ", "NCOM "}},
        {&kCorrectionFormatList, {"RTCMV3", "CMR   ", "QUIX  ", "RTCMV2"}},
        {&kPpsModeList, {"POS", "NEG", "OFF"}},
        {&kLbandBaudList, {"4800", "2400", "1200", " 600"}},
        {&kMskModeList, {" AUTO ", "MANUAL"}},
        {&kUhfModeList, {"Rx"}},
        {&kSerialModeRoverList,
         {" CONFIG  ", "  NONE   ", " CMR IN  ", "RTCMV3 IN", " QUIX IN ", "NMEA OUT ", " INS OUT ",
          " ISA100C ", "   uIMU  "}},
        {&kSerialModeBaseList,
         {"  CONFIG  ", "   NONE   ", " CMR OUT  ", "RTCMV3 OUT", " QUIX OUT "}},
        {&kNetworkModeRoverList, {" CONFIG ", "  NONE  ", "NMEA OUT", " INS OUT"}},
        {&kNetworkModeBaseList,
         {"  CONFIG  ", "   NONE   ", " CMR OUT  ", "RTCMV3 OUT", " QUIX OUT "}},
        {&kElectricalStandardList, {"422", "232"}},
        {&kBaudList,
         {"460800", "230400", "115200", " 57600", " 38400", " 19200", "  9600", "  4800",
          "  2400"}},
        {&kDataBitsList, {"8", "7"}},
        {&kParityList, {"N", "E", "O"}},
        {&kStopBitsList, {"1", "2"}},
        {&kPortFlagList, {"Y", "N"}},
        {&kNetworkProtocolList, {"TCP", "UDP"}},
        {&kNmeaMessageList,
         {"---", "GGA", "GLL", "GRS", "GSA", "GST", "GSV", "HDT", "RMC", "VTG", "ZDA"}},
        {&kNmeaRateList, {"---", "  1", "  2", "  5", " 10", " 20", " 50", "100"}},
        {&kInsMessageList, {"---", "HVE", "PVA", "PRH", "TSS"}},
        {&kInsRateList, {"---", "NEW", "  1", "  2", "  5", " 10", " 20", " 50", "100", "200"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (int i = 0; i < c.list->count; ++i)
            got.emplace_back(ValueList_Text(*c.list, i));
        EXPECT_EQ(got, c.entries);
        // The index equal to count, the first one past the end, and -1 both have to give null
        // instead of a read outside the list.
        EXPECT_EQ(ValueList_Text(*c.list, c.list->count), nullptr);
        EXPECT_EQ(ValueList_Text(*c.list, -1), nullptr);
    }
    // Addresses are compared, so the selector has to return the shared list itself and not a copy:
    // 1 picks the rover list, 0 the base list.
    EXPECT_EQ(&ValueList_SerialModes(1), &kSerialModeRoverList);
    EXPECT_EQ(&ValueList_SerialModes(0), &kSerialModeBaseList);
    EXPECT_EQ(&ValueList_NetworkModes(1), &kNetworkModeRoverList);
    EXPECT_EQ(&ValueList_NetworkModes(0), &kNetworkModeBaseList);
}

} // namespace
