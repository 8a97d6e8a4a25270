// The stand-in service answers the display's configuration commands with
// status lines that, once dispatched, put the new values where the display
// reads them back.  Commands are built by the display's own builders and
// answers go through the display's own dispatcher.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandAnswers.h"
#include "CommandLines.h"
#include "DataFiles.h"
#include "DemoScenario.h"
#include "DisplayState.h"
#include "ResetForTest.h"
#include "Scenario.h"
#include "StatusMessage.h"
#include "StatusMessageTable.h"
#include "StatusState.h"

namespace {

// Answers every line of every send through the dispatcher; returns what
// the dispatcher printed (errors).
std::string AnswerAndDispatch(const CommandSends& sends, AnswerState* state) {
    ::testing::internal::CaptureStdout();
    // Each text may hold several commands. std::getline drops the newline, so CommandAnswers_For
    // gets the bare line, and the same state goes along with every line of every send.
    for (int i = 0; i < sends.count; ++i) {
        std::istringstream lines(sends.texts[i]);
        std::string line;
        while (std::getline(lines, line)) {
            for (const std::string& answer : CommandAnswers_For(line, state)) {
                StatusMessage_Dispatch(answer.c_str());
            }
        }
    }
    // Pushes text still buffered by stdio into the capture before it is read back.
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// One row of the table below: build fills the sends and returns 0 on success, and check then looks
// at the display state left by the dispatched answers. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct AnswerCase {
    const char* name;
    std::function<int(CommandSends*)> build;
    std::function<void(const DisplayState&)> check;
};

// The cases share the global liveState, so SetUp clears it before each one. Without that, a value
// left by an earlier case could satisfy a check whose own answer never arrived.
class SimAnswerTest : public ::testing::TestWithParam<AnswerCase> {
  protected:
    void SetUp() override {
        AppCore_ResetForTest();
        StatusState_Reset();
    }
};

// Runs one row through the whole round trip: build the command, answer each of its lines, dispatch
// the answers, then check the live state.
TEST_P(SimAnswerTest, ValuesComeBackWhereTheDisplayReadsThem) {
    CommandSends sends;
    // An ASSERT, because sends is only worth walking through once the builder has reported
    // success.
    ASSERT_EQ(GetParam().build(&sends), 0);
    AnswerState state;
    // The dispatcher prints its errors, so empty output means it complained about none of the
    // answers.
    EXPECT_EQ(AnswerAndDispatch(sends, &state), "");
    GetParam().check(liveState);
}

const AnswerCase kAnswerCases[] = {
    {"Position",
     [](CommandSends* o) {
         return Command_Position({2, 0, "192.168.001.002:02101", 3}, o);
     },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.correctionSource, "MSK");
         EXPECT_EQ(s.correctionFormatIndex, 3);
         EXPECT_STREQ(s.ntripAddress, "192.168.1.2");
         EXPECT_STREQ(s.ntripPortText, "2101");
         EXPECT_EQ(s.ntripMountPointIndex, 3);
     }},
    {"Heading", [](CommandSends* o) { return Command_HeadingOffset(-179.99, o); },
     [](const DisplayState& s) {
         // The angle travels as text in both directions and must still compare equal as a double,
         // up to a few units in the last place.
         EXPECT_DOUBLE_EQ(s.headingOffset, -179.99);
         EXPECT_EQ(s.headingOffsetFlag, 1);
     }},
    {"Ins",
     [](CommandSends* o) {
         // The nonzero values sit in the first two slots and the last one, and all differ, so a
         // swapped, shifted or cut-off list shows up.
         const double offsets[12] = {1.5, -2.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99.5};
         return Command_InsSpan(offsets, o);
     },
     [](const DisplayState& s) {
         EXPECT_FLOAT_EQ(s.insOffsets[0], 1.5f);
         EXPECT_FLOAT_EQ(s.insOffsets[1], -2.25f);
         EXPECT_FLOAT_EQ(s.insOffsets[11], 99.5f);
         EXPECT_EQ(s.insSpanFlag, 1);
     }},
    {"Gnss", [](CommandSends* o) { return Command_Gnss(1, 15, o); },
     [](const DisplayState& s) {
         // Index 1 comes back as the word NEG, while the mask of 15 degrees returns as a number.
         EXPECT_STREQ(s.ppsConfig, "NEG");
         EXPECT_FLOAT_EQ(s.elevationMask, 15.0f);
     }},
    {"LbandManual", [](CommandSends* o) { return Command_Lband(true, 3, 250000, o); },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.lbandMode, "MANUAL");
         // The argument 250000 reads back as 1525.0, which matches 1500 + 250000 / 10000. The
         // index 3 reads back as the rate 600.
         EXPECT_FLOAT_EQ(s.lbandManualFrequency, 1525.0f);
         EXPECT_EQ(s.lbandManualBaud, 600);
     }},
    {"LbandAuto", [](CommandSends* o) { return Command_Lband(false, 0, 0, o); },
     [](const DisplayState& s) { EXPECT_STREQ(s.lbandMode, "AUTO"); }},
    {"Msk", [](CommandSends* o) { return Command_Msk(true, 2835, o); },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.mskMode, "MANUAL");
         // The builder takes tenths of a kilohertz: 2835 reads back as 283.5.
         EXPECT_FLOAT_EQ(s.mskFrequencyKhz, 283.5f);
         // No argument of the command is 402, so the station is filled in after the command has
         // been built.
         EXPECT_EQ(s.mskStation, 402);
     }},
    {"Uhf", [](CommandSends* o) { return Command_Uhf(0, 751234, 2, o); },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.uhfMode, "Rx");
         // 751234 reads back as 475.1234, which matches 400 + 751234 / 10000. The tolerance leaves
         // room for single precision, whose steps near 475 are about 0.00003.
         EXPECT_NEAR(s.uhfFrequencyMhz, 475.1234, 1e-4);
         EXPECT_EQ(s.uhfCompatIndex, 2);
     }},
    {"SerialPort",
     [](CommandSends* o) {
         // The braces initialise every field, so messages other than the first one set below are
         // not left with random contents.
         SerialPortCommand port{};
         port.port = 2;
         port.rtkMode = 1;
         port.modeIndex = 5;
         port.baudIndex = 2;
         port.parityIndex = 1;
         port.stopBitsIndex = 1;
         port.portFlagIndex = 1;
         port.messages[0] = {1, 1};
         return Command_SerialPort(port, o);
     },
     [](const DisplayState& s) {
         // Serial ports count from 1, so port 2 is row 1 of the table.
         const PortEntry& p = s.portTable[1];
         // The comparison is exact, padding included: this mode ends in a space, and the network
         // port's mode below begins with one.
         EXPECT_STREQ(p.settings[0], "NMEA OUT ");
         EXPECT_STREQ(p.settings[1], "RS422");
         EXPECT_STREQ(p.settings[2], "115200");
         EXPECT_STREQ(p.settings[3], "8");
         EXPECT_STREQ(p.settings[5], "E"); // parity is setting 6
         EXPECT_STREQ(p.settings[4], "2"); // stop bits are setting 5
         EXPECT_STREQ(p.settings[7], "N"); // the port flag stays setting 8
         EXPECT_STREQ(p.messageList, "GGA-  1;");
     }},
    {"NetworkPort",
     [](CommandSends* o) {
         NetworkPortCommand port{};
         port.port = 1;
         port.rtkMode = 1;
         port.modeIndex = 3;
         port.protocolIndex = 1;
         port.remoteEnd = "192.168.001.010:05000";
         port.messages[0] = {2, 1};
         return Command_NetworkPort(port, o);
     },
     [](const DisplayState& s) {
         // Network ports share the table with the serial ports; network port 1 is row 3.
         const PortEntry& p = s.portTable[3];
         EXPECT_STREQ(p.settings[0], " INS OUT");
         EXPECT_STREQ(p.settings[1], "UDP");
         // The remote end is split at its colon: the address goes to setting 4 and the port to
         // setting 3, both with their zeros kept.
         EXPECT_STREQ(p.settings[3], "192.168.001.010");
         EXPECT_STREQ(p.settings[2], "05000");
         EXPECT_STREQ(p.messageList, "PVA-NEW;");
     }},
    {"NetworkDhcpOff",
     [](CommandSends* o) {
         return Command_Network({false, "192.168.001.050", "255.255.255.000", "192.168.001.001"},
                                o);
     },
     [](const DisplayState& s) {
         EXPECT_EQ(s.dhcpEnabled, 0);
         // The address was given without a port, yet the display holds it with ":0000" appended.
         EXPECT_STREQ(s.ethernetAddress, "192.168.001.050:0000");
         EXPECT_STREQ(s.gateway, "192.168.001.001");
         EXPECT_STREQ(s.netmask, "255.255.255.000");
     }},
    {"NetworkDhcpOn",
     [](CommandSends* o) {
         // With DHCP on, the three addresses may stay empty; only the flag is checked.
         return Command_Network({true, "", "", ""}, o);
     },
     [](const DisplayState& s) { EXPECT_EQ(s.dhcpEnabled, 1); }},
    {"System",
     [](CommandSends* o) {
         return Command_System({true, false, true, true, true, true, false, true, 50}, o);
     },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.wifiStatus, "ON");
         EXPECT_STREQ(s.gsmStatus, "OFF");
         // The third and fourth flags are both set, which gives RF1-RF2. The link test sets just
         // the fourth and gets RF2.
         EXPECT_STREQ(s.antennaStatus, "RF1-RF2");
         // Brightness is given in percent and stored on a scale up to 128: 50 * 128 / 100 = 64.
         EXPECT_EQ(s.brightness, 64);
         EXPECT_STREQ(s.logStatus, "ENABLED");
         EXPECT_STREQ(s.systemStatus, "FACTORY RESET");
         EXPECT_EQ(s.rtkMode, 1);
     }},
    {"BaseStation",
     [](CommandSends* o) {
         return Command_BaseStation({"BASE", "0042", 51.123456789, -1.987654321, 123.456}, o);
     },
     [](const DisplayState& s) {
         EXPECT_STREQ(s.rtkText1, "BASE");
         // The station is text, so its leading zeros must survive.
         EXPECT_STREQ(s.rtkText2, "0042");
         // Positions come back rounded to seven decimals: 51.123456789 becomes 51.1234568. The two
         // differ by about 1.1e-8, so the tolerance of 1e-9 would also notice a value that was not
         // rounded.
         EXPECT_NEAR(s.rtkBasePosition[0], 51.1234568, 1e-9);
         EXPECT_NEAR(s.rtkBasePosition[1], -1.9876543, 1e-9);
         EXPECT_NEAR(s.rtkBasePosition[2], 123.456, 1e-9);
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, SimAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             // Names each test after its row, as in ".../Heading", instead of
                             // after its index.
                             return std::string(info.param.name);
                         });

// Lines that merely report something, unknown keywords and an empty line all give an empty list,
// so nothing would be dispatched for them.
TEST(SimAnswers, NotificationsGetNoAnswer) {
    AnswerState state;
    EXPECT_TRUE(CommandAnswers_For("@appversion,v0.00#u", &state).empty());
    EXPECT_TRUE(CommandAnswers_For("@current_screen,3", &state).empty());
    EXPECT_TRUE(CommandAnswers_For("@nonsense,1", &state).empty());
    EXPECT_TRUE(CommandAnswers_For("", &state).empty());
}

// Every identifier of the display's message table appears in the built-in
// demo, and every line the demo sends is accepted by the dispatcher.
TEST(SimDemo, UsesEveryKeywordAndOnlyValidLines) {
    Scenario demo;
    std::string error;
    // The message of a failed parse names the offending line of the demo.
    ASSERT_TRUE(Scenario_Parse(DemoScenario_Text(), &demo, &error)) << error;

    std::vector<std::string> lines;
    for (const ScenarioStep& step : demo.steps) {
        // Just plain sends and data file steps are collected. The expansion replaces placeholders
        // such as the clock, and the newline is added because the scenario text has none.
        if (step.kind == StepKind::kSend) lines.push_back(Scenario_Expand(step.text) + "\n");
        if (step.kind == StepKind::kDataFiles) {
            // The lines carry paths, not file contents, so files that do not exist are enough to
            // obtain them.
            DataFilePaths paths{"/nonexistent/m", "/nonexistent/c", "/nonexistent/u"};
            for (const std::string& line : DataFiles_Lines(paths))
                lines.push_back(line);
        }
    }
    std::set<std::string> used;
    // The keyword is the text before the first comma. Without a comma, find returns npos and the
    // whole line is taken.
    for (const std::string& line : lines)
        used.insert(line.substr(0, line.find(',')));
    for (size_t i = 0; i < kStatusMessageCount; ++i) {
        // An EXPECT rather than an ASSERT, so one run lists every keyword the demo lacks.
        EXPECT_TRUE(used.count(kStatusMessages[i].identifier)) << kStatusMessages[i].identifier;
    }

    // Dispatching writes to the shared display state, so it is cleared first, as the fixture above
    // does.
    AppCore_ResetForTest();
    StatusState_Reset();
    ::testing::internal::CaptureStdout();
    for (const std::string& line : lines)
        StatusMessage_Dispatch(line.c_str());
    std::fflush(stdout);
    std::string printed = ::testing::internal::GetCapturedStdout();
    // Only the data files of this test are missing; no line is rejected.
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed.substr(0, 400);
}

} // namespace
