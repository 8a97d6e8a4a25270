// Every identifier of the inbound table: each field of a full line lands in
// its own destination, and nothing outside the row's destinations changes.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "StatusMessageTable.h"
#include "StatusTestSupport.h"

namespace {

// Sends each table line through StatusMessage_Dispatch and checks the DisplayState record it
// leaves behind. The fixture resets liveState; the parameterised test then clears the changed
// mark, takes a snapshot, dispatches, runs the case's check and, for rows without a special step,
// compares the record with the snapshot byte by byte. Two further tests work on kStatusMessages
// itself: one keeps the cases and the table in step, the other checks that each destination's size
// fits its signature letter. The check is a plain function pointer, so its lambda cannot capture
// anything.
struct DispatchCase {
    const char* line;
    void (*check)(const DisplayState& s);
};

// GoogleTest prints the parameter through this operator when a case fails; without it the report
// would show the raw bytes of two pointers.
std::ostream& operator<<(std::ostream& out, const DispatchCase& c) {
    return out << c.line;
}

// Neighbouring fields mostly carry different values, so a swapped or skipped field fails its
// check. Two identifiers may share a destination: @zpx_subscription and @lbandstat both fill
// lbandServiceStatus, so a change to such a member touches both rows.
const DispatchCase kCases[] = {
    {"@refresh,\n", [](const DisplayState& s) { EXPECT_EQ(s.updated, 1); }},
    {"@screen_saver,2,60,30,15\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.screenSaverMode, 2);
         EXPECT_EQ(s.saverDelaySeconds, 60);
         EXPECT_EQ(s.saverStepSeconds, 30);
         EXPECT_EQ(s.batteryLowPercent, 15);
     }},
    {"@input,o\n", [](const DisplayState& s) { EXPECT_STREQ(s.pendingKey, "o"); }},
    {"@pos,51.5,-1.25,123.5,RTK FIXED,0.5,0.75,14\n",
     [](const DisplayState& s) {
         EXPECT_DOUBLE_EQ(s.latitude, 51.5);
         EXPECT_DOUBLE_EQ(s.longitude, -1.25);
         EXPECT_DOUBLE_EQ(s.heightMsl, 123.5);
         // The fourth field is stored twice: here and in positionMode, which @gnssstat also
         // writes. Seven fields therefore give eight checks.
         EXPECT_STREQ(s.posSolutionText, "RTK FIXED");
         EXPECT_STREQ(s.positionMode, "RTK FIXED");
         EXPECT_DOUBLE_EQ(s.posSigmaHorizontal, 0.5);
         EXPECT_DOUBLE_EQ(s.posSigmaVertical, 0.75);
         EXPECT_EQ(s.posSatellites, 14);
     }},
    {"@trackstat,11,7,5,3,12.5\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.satCountGps, 11);
         EXPECT_EQ(s.satCountGlonass, 7);
         EXPECT_EQ(s.satCountBeidou, 5);
         EXPECT_EQ(s.satCountGalileo, 3);
         EXPECT_FLOAT_EQ(s.elevationMask, 12.5f);
     }},
    {"@trackconf,7.5\n", [](const DisplayState& s) { EXPECT_FLOAT_EQ(s.elevationMask, 7.5f); }},
    {"@datlog,1.5,2.5,3.5,4.5,5.5\n",
     [](const DisplayState& s) {
         for (int i = 0; i < 5; ++i)
             EXPECT_FLOAT_EQ(s.dataLog[i], 1.5f + i) << i;
     }},
    {"@sysinfo,FW 1.2\n", [](const DisplayState& s) { EXPECT_STREQ(s.systemInfo, "FW 1.2"); }},
    {"@cpu,42\n", [](const DisplayState& s) { EXPECT_EQ(s.cpuLoad, 42); }},
    {"@battery,87,1\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.batteryPercent, 87);
         EXPECT_EQ(s.batteryCharging, 1);
     }},
    {"@zpx_subscription,SUBSCRIBED\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.lbandServiceStatus, "SUBSCRIBED"); }},
    {"@psrdop,1.5,0.5,2.5\n",
     [](const DisplayState& s) {
         EXPECT_FLOAT_EQ(s.dopPosition, 1.5f);
         EXPECT_FLOAT_EQ(s.dopHorizontal, 0.5f);
         EXPECT_FLOAT_EQ(s.dopVertical, 2.5f);
     }},
    {"@lbandmode,AUTO\n", [](const DisplayState& s) { EXPECT_STREQ(s.lbandMode, "AUTO"); }},
    {"@lbandconfig,AORE,POR,IOR\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.lbandBeams[0].name, "AORE");
         EXPECT_STREQ(s.lbandBeams[1].name, "POR");
         EXPECT_STREQ(s.lbandBeams[2].name, "IOR");
     }},
    {"@gsmconfig,internet.apn,user,secret\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.gsmConfig1, "internet.apn");
         EXPECT_STREQ(s.gsmConfig2, "user");
         EXPECT_STREQ(s.gsmConfig3, "secret");
     }},
    {"@mskconfig,612,MANUAL,305.5\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.mskStation, 612);
         EXPECT_STREQ(s.mskMode, "MANUAL");
         EXPECT_FLOAT_EQ(s.mskFrequencyKhz, 305.5f);
     }},
    {"@uhfpresent,1\n", [](const DisplayState& s) { EXPECT_EQ(s.uhfPresent, 1); }},
    {"@uhfconfig,Rx,450.125,0\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.uhfMode, "Rx");
         EXPECT_FLOAT_EQ(s.uhfFrequencyMhz, 450.125f);
         EXPECT_EQ(s.uhfCompatIndex, 0);
         // The line has no field for this text; it is set while the message is handled. The reset
         // leaves "0" here, so "OFF" can only come from this dispatch.
         EXPECT_STREQ(s.uhfFec, "OFF"); // entry 1 is empty after the reset
     }},
    {"@brightness,96\n", [](const DisplayState& s) { EXPECT_EQ(s.brightness, 96); }},
    {"@correction,GSM,2\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.correctionSource, "GSM");
         EXPECT_EQ(s.correctionFormatIndex, 2);
     }},
    {"@ethernet,192.168.1.20:8080,1\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.ethernetAddress, "192.168.1.20:8080");
         EXPECT_EQ(s.ethernetFlag, 1);
     }},
    {"@dhcp,1\n", [](const DisplayState& s) { EXPECT_EQ(s.dhcpEnabled, 1); }},
    {"@dhcp_server,ON\n", [](const DisplayState& s) { EXPECT_STREQ(s.dhcpServer, "ON"); }},
    {"@posformat,DMS\n", [](const DisplayState& s) { EXPECT_STREQ(s.positionFormat, "DMS"); }},
    {"@ntrip_ip,010.001.002.003,2101,4\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.ntripAddress, "010.001.002.003");
         EXPECT_STREQ(s.ntripPortText, "2101");
         EXPECT_EQ(s.ntripMountPointIndex, 4);
     }},
    {"@ppsconfig,NEG\n", [](const DisplayState& s) { EXPECT_STREQ(s.ppsConfig, "NEG"); }},
    {"@lbandmanual,1545.5,1200\n",
     [](const DisplayState& s) {
         EXPECT_FLOAT_EQ(s.lbandManualFrequency, 1545.5f);
         EXPECT_EQ(s.lbandManualBaud, 1200);
     }},
    {"@gnssdetails,QX-7,SN123,FW9\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.gnssModel, "QX-7");
         EXPECT_STREQ(s.gnssDetail2, "SN123");
         EXPECT_STREQ(s.gnssDetail3, "FW9");
     }},
    {"@gsmdetails,d1,d2,d3,four,five\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.gsmDetails[0], "d1");
         EXPECT_STREQ(s.gsmDetails[1], "d2");
         EXPECT_STREQ(s.gsmDetails[2], "d3");
         // The last two fields land crosswise in members that @gsmconfig fills too: the fourth
         // goes to gsmConfig3 and the fifth to gsmConfig2. Listing the destinations in line order
         // would swap the two texts.
         EXPECT_STREQ(s.gsmConfig3, "four");
         EXPECT_STREQ(s.gsmConfig2, "five");
     }},
    {"@mskdetails,m1,m2,m3\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.mskDetails[0], "m1");
         EXPECT_STREQ(s.mskDetails[1], "m2");
         EXPECT_STREQ(s.mskDetails[2], "m3");
     }},
    {"@uhfdetails,u1,u2,u3\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.uhfDetails[0], "u1");
         EXPECT_STREQ(s.uhfDetails[1], "u2");
         EXPECT_STREQ(s.uhfDetails[2], "u3");
     }},
    {"@gnssicon,2\n", [](const DisplayState& s) { EXPECT_EQ(s.gnssIcon, 2); }},
    {"@posicon,3\n", [](const DisplayState& s) { EXPECT_EQ(s.posIcon, 3); }},
    {"@lbandicon,4\n", [](const DisplayState& s) { EXPECT_EQ(s.lbandIcon, 4); }},
    {"@mskicon,5\n", [](const DisplayState& s) { EXPECT_EQ(s.mskIcon, 5); }},
    {"@uhficon,6\n", [](const DisplayState& s) { EXPECT_EQ(s.uhfIcon, 6); }},
    {"@gsmicon,7\n", [](const DisplayState& s) { EXPECT_EQ(s.gsmIcon, 7); }},
    {"@sysicon,8\n", [](const DisplayState& s) { EXPECT_EQ(s.systemIcon, 8); }},
    {"@logicon,9\n", [](const DisplayState& s) { EXPECT_EQ(s.logIcon, 9); }},
    {"@gnssstat,SINGLE\n", [](const DisplayState& s) { EXPECT_STREQ(s.positionMode, "SINGLE"); }},
    {"@mskstat,LOCKED\n", [](const DisplayState& s) { EXPECT_STREQ(s.mskStatus, "LOCKED"); }},
    {"@uhfstat,RX OK\n", [](const DisplayState& s) { EXPECT_STREQ(s.uhfStatus, "RX OK"); }},
    {"@gsmstat,ON\n", [](const DisplayState& s) { EXPECT_STREQ(s.gsmStatus, "ON"); }},
    {"@lbandstat,TRACKING\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.lbandServiceStatus, "TRACKING"); }},
    {"@systemstat,OK\n", [](const DisplayState& s) { EXPECT_STREQ(s.systemStatus, "OK"); }},
    {"@wifistat,ON\n", [](const DisplayState& s) { EXPECT_STREQ(s.wifiStatus, "ON"); }},
    {"@logstat,ENABLED\n", [](const DisplayState& s) { EXPECT_STREQ(s.logStatus, "ENABLED"); }},
    {"@ethstat,UP\n", [](const DisplayState& s) { EXPECT_STREQ(s.ethernetStatus, "UP"); }},
    {"@lbandsignal,41,42,43\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.lbandBeams[0].signal, 41);
         EXPECT_EQ(s.lbandBeams[1].signal, 42);
         EXPECT_EQ(s.lbandBeams[2].signal, 43);
     }},
    {"@msksignal,33\n", [](const DisplayState& s) { EXPECT_EQ(s.mskSignal, 33); }},
    {"@uhfsignal,-87.5\n", [](const DisplayState& s) { EXPECT_FLOAT_EQ(s.uhfSignalDbm, -87.5f); }},
    {"@gsmsignal,-75,GOOD\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.gsmSignalDbm, -75);
         EXPECT_STREQ(s.gsmSignalText, "GOOD");
         // No field of the line carries this number; it is worked out while the message is
         // handled, and -75 with GOOD must give 3.
         EXPECT_EQ(s.gsmSignalBars, 3);
     }},
    {"@gnssvalidmodel,QX-9\n", [](const DisplayState& s) { EXPECT_STREQ(s.gnssModel, "QX-9"); }},
    {"@lbandsubscription,2027-01-01,ACTIVE\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.lbandSubscription[0], "2027-01-01");
         EXPECT_STREQ(s.lbandSubscription[1], "ACTIVE");
     }},
    {"@antenna,RF1-RF2\n", [](const DisplayState& s) { EXPECT_STREQ(s.antennaStatus, "RF1-RF2"); }},
    {"@zpxinfo,EU service\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.correctionInfo, "EU service"); }},
    {"@screen_splash,3\n", [](const DisplayState& s) { EXPECT_EQ(s.splashImage, 3); }},
    {"@serialcom,2,a,b,c,d,e,f,g,h,i\n",
     [](const DisplayState& s) {
         // Port numbers in the line count from 1, so serial port 2 is entry 1 of the table.
         const PortEntry& p = s.portTable[1];
         // Fields five and six trade places: the line sends e before f, yet setting 5 must hold
         // "f" and setting 6 "e". PortEntry_Setting counts from 1, hence i + 1 in the loop.
         const char* expected[9] = {"a", "b", "c", "d", "f", "e", "g", "h", "i"}; // settings 1..9
         for (int i = 0; i < 9; ++i)
             EXPECT_STREQ(PortEntry_Setting(p, i + 1), expected[i]) << "setting " << i + 1;
     }},
    {"@mount_points,/nonexistent/mount_points.txt\n",
     [](const DisplayState& s) {
         // A list file that cannot be opened leaves one placeholder entry rather than an empty
         // list, so mountPoints[0] still holds a text. The two UHF lists below have a count of 0
         // instead.
         EXPECT_EQ(s.mountPointCount, 1);
         EXPECT_STREQ(s.mountPoints[0], "[NO DATA]");
     }},
    {"@uhf_compatibilities,/nonexistent/compat.txt\n",
     [](const DisplayState& s) { EXPECT_EQ(s.uhfCompatCount, 0); }},
    {"@uhf_channels,/nonexistent/channels.txt\n",
     [](const DisplayState& s) { EXPECT_EQ(s.uhfChannelCount, 0); }},
    {"@ethcom,3,NMEA OUT,TCP,10.0.0.7:5017,x9\n",
     [](const DisplayState& s) {
         const PortEntry& p = s.portTable[5];
         EXPECT_STREQ(p.settings[0], "NMEA OUT");
         EXPECT_STREQ(p.settings[1], "TCP");
         EXPECT_STREQ(p.settings[2], "5017");
         EXPECT_STREQ(p.settings[3], "10.0.0.7");
         EXPECT_STREQ(p.messageList, "x9");
     }},
    {"@info_screen,1,2,l1,l2,l3,l4,l5,l6,l7\n",
     [](const DisplayState& s) {
         EXPECT_EQ(s.infoScreenShown, 1);
         EXPECT_EQ(s.infoScreenIcon, 2);
         const char* lines[7] = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"};
         for (int i = 0; i < 7; ++i)
             EXPECT_STREQ(s.infoScreenLines[i], lines[i]) << i;
     }},
    {"@date_time,12:34 15/12/2026\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.dateTime, "12:34 15/12/2026"); }},
    {"@suspend,1\n", [](const DisplayState& s) { EXPECT_EQ(s.suspended, 1); }},
    {"@rtkrover,ROV1,ROV2,5\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.rtkText1, "ROV1");
         EXPECT_STREQ(s.rtkText2, "ROV2");
         EXPECT_EQ(s.rtkRoverValue, 5);
     }},
    {"@rtkbase,B1,B2,51.25,-1.5,99.125\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.rtkText1, "B1");
         EXPECT_STREQ(s.rtkText2, "B2");
         EXPECT_DOUBLE_EQ(s.rtkBasePosition[0], 51.25);
         EXPECT_DOUBLE_EQ(s.rtkBasePosition[1], -1.5);
         EXPECT_DOUBLE_EQ(s.rtkBasePosition[2], 99.125);
     }},
    {"@rtkmode,1\n", [](const DisplayState& s) { EXPECT_EQ(s.rtkMode, 1); }},
    {"@span,1,2,3,4,5,6,7,8,9,10,11,12.5,1\n",
     [](const DisplayState& s) {
         for (int i = 0; i < 11; ++i)
             EXPECT_FLOAT_EQ(s.insOffsets[i], 1.0f + i) << i;
         EXPECT_FLOAT_EQ(s.insOffsets[11], 12.5f);
         EXPECT_EQ(s.insSpanFlag, 1);
     }},
    {"@spanstat,1.5,-2.5,270.25,2\n",
     [](const DisplayState& s) {
         EXPECT_FLOAT_EQ(s.insRoll, 1.5f);
         EXPECT_FLOAT_EQ(s.insPitch, -2.5f);
         EXPECT_FLOAT_EQ(s.insAzimuth, 270.25f);
         EXPECT_EQ(s.insIcon, 2);
     }},
    {"@netmask,255.255.255.000\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.netmask, "255.255.255.000"); }},
    {"@gateway,192.168.001.001\n",
     [](const DisplayState& s) { EXPECT_STREQ(s.gateway, "192.168.001.001"); }},
    {"@mskfreqid,310.5,77\n",
     [](const DisplayState& s) {
         // The frequency comes first here, while @mskconfig sends the station first and the
         // frequency third. Both messages fill the same two members, so each row needs its own
         // order of destinations.
         EXPECT_FLOAT_EQ(s.mskFrequencyKhz, 310.5f);
         EXPECT_EQ(s.mskStation, 77);
     }},
    {"@headingoffset,-179.99,1\n",
     [](const DisplayState& s) {
         EXPECT_DOUBLE_EQ(s.headingOffset, -179.99);
         EXPECT_EQ(s.headingOffsetFlag, 1);
     }},
    {"@hdgstat,123.456,0.125\n",
     [](const DisplayState& s) {
         EXPECT_DOUBLE_EQ(s.heading, 123.456);
         EXPECT_DOUBLE_EQ(s.headingAccuracy, 0.125);
     }},
    {"@hdgicon,1\n", [](const DisplayState& s) { EXPECT_EQ(s.headingIcon, 1); }},
    {"@max_output_rate,20\n", [](const DisplayState& s) { EXPECT_EQ(s.maxOutputRate, 20); }},
    {"@default_ethernet,A,B,C\n",
     [](const DisplayState& s) {
         EXPECT_STREQ(s.defaultEthernet[0], "A");
         // The second and third fields are stored crosswise: A, B, C gives the entries A, C, B.
         EXPECT_STREQ(s.defaultEthernet[1], "C");
         EXPECT_STREQ(s.defaultEthernet[2], "B");
     }},
};

// Copies the characters before the first comma, so "@refresh,\n" gives "@refresh". The line has to
// contain a comma: strchr returns null otherwise, and the two pointers would no longer form a
// range.
std::string IdentifierOf(const char* line) {
    return std::string(line, std::strchr(line, ','));
}

class StatusMessageTableTest : public LiveStateTest,
                               public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(StatusMessageTableTest, EveryFieldLandsInItsDestination) {
    const DispatchCase& c = GetParam();
    // The fixture's reset leaves the mark at 1. It is cleared before the dispatch so that a 1
    // found later was set by this line.
    liveState.updated = 0;
    const DisplayState before = liveState;
    std::string printed = Dispatch(c.line);
    const std::string id = IdentifierOf(c.line);
    // The three file messages point at missing files on purpose.
    const bool fileMessage =
        id == "@mount_points" || id == "@uhf_compatibilities" || id == "@uhf_channels";
    // A missing list file is reported on standard output, and such a message must not set the
    // changed mark below. The other lines have to be handled without printing anything.
    if (fileMessage) {
        EXPECT_NE(printed.find("file not found\n"), std::string::npos) << printed;
    } else {
        EXPECT_EQ(printed, "");
    }
    c.check(liveState);
    // The splash case is left out of the mark check. For the rest the mark must be 1 after a
    // handled line and 0 after a failed file load.
    if (id != "@screen_splash") {
        EXPECT_EQ(liveState.updated, fileMessage ? 0 : 1);
    }

    // Generic rows: every changed byte belongs to one of the row's destinations.
    const StatusMessageDef* def = StatusMessage_Find(id.c_str());
    ASSERT_NE(def, nullptr);
    // Rows with a step of their own may write members that their field list does not name, such as
    // uhfFec, which no field of @uhfconfig carries. The byte comparison would report those as
    // stray changes.
    if (def->step != MessageStep::kNone) return;
    const auto* a = reinterpret_cast<const unsigned char*>(&before);
    const auto* b = reinterpret_cast<const unsigned char*>(&liveState);
    // The comparison starts behind the changed mark, which the dispatch is expected to set. This
    // works only while updated is the first member of DisplayState; moved elsewhere, it would be
    // reported as a change outside the row.
    for (size_t offset = sizeof(liveState.updated); offset < sizeof(DisplayState); ++offset) {
        if (a[offset] == b[offset]) continue;
        bool inRow = false;
        for (size_t k = 0; k < std::strlen(def->signature); ++k) {
            // A destination covers offset up to, but not including, offset + size: a 4-byte value
            // at offset 40 owns bytes 40 to 43, and byte 44 is already outside.
            inRow = inRow || (offset >= def->fields[k].offset &&
                              offset < def->fields[k].offset + def->fields[k].size);
        }
        EXPECT_TRUE(inRow) << id << " changed byte " << offset << " outside its destinations";
    }
}

INSTANTIATE_TEST_SUITE_P(AllMessages, StatusMessageTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and advises against underscores, so the leading @ is dropped
                             // and each _ becomes X: "@screen_saver" turns into "screenXsaver".
                             // The names must also be unique.
                             std::string name = IdentifierOf(info.param.line).substr(1);
                             for (char& ch : name)
                                 if (ch == '_') ch = 'X';
                             return name;
                         });

TEST(StatusMessageTable, CasesCoverEveryIdentifierOnce) {
    std::set<std::string> tested;
    for (const DispatchCase& c : kCases)
        EXPECT_TRUE(tested.insert(IdentifierOf(c.line)).second) << c.line;
    std::set<std::string> table;
    for (size_t i = 0; i < kStatusMessageCount; ++i) {
        EXPECT_TRUE(table.insert(kStatusMessages[i].identifier).second)
            << "duplicate " << kStatusMessages[i].identifier;
    }
    EXPECT_EQ(tested, table);
    // The fixed total catches a row and its case being removed together, which the set comparison
    // alone would accept. Adding a message means a new row, a new case and a higher number here.
    EXPECT_EQ(table.size(), 78u);
}

// A destination whose size does not match its letter would store a value of
// the wrong width; a text capacity is the size of its array.
TEST(StatusMessageTable, DestinationsMatchTheirLetters) {
    for (size_t i = 0; i < kStatusMessageCount; ++i) {
        const StatusMessageDef& def = kStatusMessages[i];
        SCOPED_TRACE(def.identifier);
        EXPECT_LE(std::strlen(def.identifier), kMaxIdentifierLength);
        const size_t n = std::strlen(def.signature);
        // This has to be ASSERT: the loop below indexes fields by k, and a signature longer than
        // kMaxMessageFields would lead it past the entries a row may use.
        ASSERT_LE(n, static_cast<size_t>(kMaxMessageFields));
        if (def.step != MessageStep::kNone && def.step != MessageStep::kPosition &&
            def.step != MessageStep::kGsmSignal && def.step != MessageStep::kUhfConfig) {
            EXPECT_EQ(n, 0u) << "messages with their own handling have no signature";
        }
        for (size_t k = 0; k < n; ++k) {
            const FieldDestination& f = def.fields[k];
            EXPECT_LE(f.offset + f.size, sizeof(DisplayState));
            switch (def.signature[k]) {
            // For numbers the size must match exactly, since the letter decides how many bytes are
            // stored: with an 8-byte double, 'd' over a 4-byte float member would overwrite the
            // four bytes behind it.
            case 'i':
                EXPECT_EQ(f.size, sizeof(int)) << k;
                break;
            case 'f':
                EXPECT_EQ(f.size, sizeof(float)) << k;
                break;
            case 'd':
                EXPECT_EQ(f.size, sizeof(double)) << k;
                break;
            case 's':
                // Text needs only a lower bound, as capacities differ. Ten is more than an int,
                // float or double usually takes, so an 's' over a numeric member fails here.
                EXPECT_GE(f.size, 10u) << k;
                break;
            default:
                ADD_FAILURE() << "letter " << def.signature[k];
            }
        }
    }
}

} // namespace
