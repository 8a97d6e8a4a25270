// The dispatcher's rules beyond the plain table: identifier errors, token
// collapsing, text cutting, numeric fields that do not convert, and the
// extra steps of the messages with their own handling.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "StatusTestSupport.h"

namespace {

using StatusMessageDispatch = LiveStateTest;

// Lines rejected before anything is stored, with the exact error printed.
struct RejectCase {
    const char* name;
    // Passed to the dispatcher unchanged, so a line end is present only where the case writes one.
    std::string line;
    std::string printed;
};

std::ostream& operator<<(std::ostream& out, const RejectCase& c) {
    return out << c.name;
}

class RejectedLines : public LiveStateTest, public ::testing::WithParamInterface<RejectCase> {};

// The snapshot is taken after the changed mark is cleared, so the comparison also proves that a
// rejected line does not set it.
TEST_P(RejectedLines, PrintTheErrorAndStoreNothing) {
    const RejectCase& c = GetParam();
    liveState.updated = 0;
    const DisplayState before = liveState;
    EXPECT_EQ(Dispatch(c.line), c.printed);
    EXPECT_EQ(std::memcmp(&before, &liveState, sizeof(DisplayState)), 0);
}

// Both lengths include the '@'. They sit on either side of the limit: 30 characters are still
// looked up and reported as unrecognized, 31 are refused before any lookup.
const std::string kId30 = "@" + std::string(29, 'x');
const std::string kId31 = "@" + std::string(30, 'x');

// A line without a comma gets the same error as an identifier that is too long, even when the name
// is known, as with "@cpu". The error quotes the line with its own line end, so the closing
// bracket lands on the next output line. Names must match exactly: case, a missing letter and a
// trailing blank all count.
INSTANTIATE_TEST_SUITE_P(
    Errors, RejectedLines,
    ::testing::Values(
        RejectCase{"NoComma", "@cpu\n", "ERROR: buffer is too small for id string (@cpu\n)\n"},
        RejectCase{"NoCommaNoLineEnd", "@refresh",
                   "ERROR: buffer is too small for id string (@refresh)\n"},
        RejectCase{"Identifier31Long", kId31 + ",1\n",
                   "ERROR: buffer is too small for id string (" + kId31 + ",1\n)\n"},
        RejectCase{"Identifier30LongUnknown", kId30 + ",1\n",
                   "ERROR: Unrecognized message '" + kId30 + "' (" + kId30 + ",1\n)\n"},
        RejectCase{"CommaAfter31", "@cpu" + std::string(27, ' ') + ",1\n",
                   "ERROR: buffer is too small for id string (@cpu" + std::string(27, ' ') +
                       ",1\n)\n"},
        RejectCase{"Capitals", "@POS,1,2,3,X,4,5,6\n",
                   "ERROR: Unrecognized message '@POS' (@POS,1,2,3,X,4,5,6\n)\n"},
        RejectCase{"MixedCase", "@Cpu,5\n", "ERROR: Unrecognized message '@Cpu' (@Cpu,5\n)\n"},
        RejectCase{"PrefixOfKnown", "@cp,5\n", "ERROR: Unrecognized message '@cp' (@cp,5\n)\n"},
        RejectCase{"KnownPlusBlank", "@cpu ,5\n",
                   "ERROR: Unrecognized message '@cpu ' (@cpu ,5\n)\n"},
        RejectCase{"EmptyIdentifier", ",5\n", "ERROR: Unrecognized message '' (,5\n)\n"},
        RejectCase{"Empty", "", "ERROR: buffer is too small for id string ()\n"}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// The comparison skips the first int of the record, which is where the changed mark must sit for
// this to work. If another member moved to the front of DisplayState, this test and the port
// number test below would need a new offset.
TEST_F(StatusMessageDispatch, RefreshWithOnlyACommaMarksTheRecordChanged) {
    liveState.updated = 0;
    const DisplayState before = liveState;
    EXPECT_EQ(Dispatch("@refresh,\n"), "");
    EXPECT_EQ(liveState.updated, 1);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&before) + sizeof(int),
                          reinterpret_cast<const char*>(&liveState) + sizeof(int),
                          sizeof(DisplayState) - sizeof(int)),
              0);
}

// "11,7,,5,3" yields four tokens, so 5 lands in the third destination and 3 in the fourth. The
// fifth, the elevation mask, gets no token and keeps the 9.5 set beforehand.
TEST_F(StatusMessageDispatch, EmptyFieldsCollapseAndLaterValuesMoveUp) {
    liveState.elevationMask = 9.5f;
    Dispatch("@trackstat,11,7,,5,3\n");
    EXPECT_EQ(liveState.satCountGps, 11);
    EXPECT_EQ(liveState.satCountGlonass, 7);
    EXPECT_EQ(liveState.satCountBeidou, 5);
    EXPECT_EQ(liveState.satCountGalileo, 3);
    EXPECT_FLOAT_EQ(liveState.elevationMask, 9.5f);
}

// How the service sends only the elevation mask (the GNSS commit line).
TEST_F(StatusMessageDispatch, OnlyCommasBeforeAValueFillTheFirstField) {
    liveState.elevationMask = 9.5f;
    // The run of commas acts as one separator, so 12.5 is the first token and goes to the GPS
    // count, not to the mask.
    Dispatch("@trackstat,,,,,12.5\n");
    EXPECT_EQ(liveState.satCountGps, 12); // "%d" reads the integer part
    EXPECT_FLOAT_EQ(liveState.elevationMask, 9.5f);
}

// Destinations are filled from the left until the tokens run out. "@battery,55" therefore leaves
// the charging flag at 1, and the 7 and 8 of the last message have nowhere to go.
TEST_F(StatusMessageDispatch, FewerFieldsKeepTheRestAndExtraFieldsAreIgnored) {
    Dispatch("@battery,80,1\n");
    Dispatch("@battery,55\n");
    EXPECT_EQ(liveState.batteryPercent, 55);
    EXPECT_EQ(liveState.batteryCharging, 1);
    Dispatch("@battery,40,0,7,8\n");
    EXPECT_EQ(liveState.batteryPercent, 40);
    EXPECT_EQ(liveState.batteryCharging, 0);
}

// "@cpu," carries no value to store, yet the record is still marked. The mark tells that a message
// arrived, not that a value differs.
TEST_F(StatusMessageDispatch, ChangedMarkIsSetEvenWhenNoFieldArrived) {
    EXPECT_EQ(DispatchFresh("@cpu,\n"), "");
    EXPECT_EQ(liveState.updated, 1);
    EXPECT_EQ(liveState.cpuLoad, 0);
}

// A numeric field that does not convert keeps the previous value.
TEST_F(StatusMessageDispatch, NumericFieldThatDoesNotConvertKeepsItsValue) {
    Dispatch("@battery,80,1\n");
    Dispatch("@pos,51.5,-1.25,100,FIX,0.5,0.5,9\n");
    Dispatch("@psrdop,1.5,2.5,3.5\n");

    // A lone minus sign is not a number either, so both fields keep their values.
    Dispatch("@battery,x,-\n");
    // The empty field collapses, which leaves six tokens for seven destinations. "north", "abc"
    // and "FLOAT" fail as latitude, longitude and height, "?" is stored as the solution text, 0.25
    // is the horizontal sigma, and "many" fails as the vertical one. The satellite count gets no
    // token at all.
    Dispatch("@pos,north,,abc,FLOAT,?,0.25,many\n");
    Dispatch("@psrdop,.,2.75\n");

    EXPECT_EQ(liveState.batteryPercent, 80);
    EXPECT_EQ(liveState.batteryCharging, 1);
    EXPECT_DOUBLE_EQ(liveState.latitude, 51.5);
    EXPECT_DOUBLE_EQ(liveState.longitude, -1.25); // "abc" is the second token
    EXPECT_DOUBLE_EQ(liveState.heightMsl, 100);
    EXPECT_STREQ(liveState.posSolutionText, "?");
    EXPECT_DOUBLE_EQ(liveState.posSigmaHorizontal, 0.25);
    EXPECT_DOUBLE_EQ(liveState.posSigmaVertical, 0.5);
    EXPECT_EQ(liveState.posSatellites, 9);
    EXPECT_FLOAT_EQ(liveState.dopPosition, 1.5f);
    EXPECT_FLOAT_EQ(liveState.dopHorizontal, 2.75f);
    EXPECT_FLOAT_EQ(liveState.dopVertical, 3.5f);
}

// A leading blank is skipped and trailing text is ignored. Values beyond the range of int end at
// its limits and do not wrap around.
TEST_F(StatusMessageDispatch, NumbersStopAtTheFirstCharacterThatCannotContinueThem) {
    Dispatch("@cpu,42%\n");
    EXPECT_EQ(liveState.cpuLoad, 42);
    Dispatch("@cpu, -7\n");
    EXPECT_EQ(liveState.cpuLoad, -7);
    Dispatch("@cpu,99999999999\n");
    EXPECT_EQ(liveState.cpuLoad, 2147483647);
    Dispatch("@cpu,-99999999999\n");
    // Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(liveState.cpuLoad, -2147483647 - 1);
}

struct TextCase {
    const char* name;
    // Includes the line end, since the test appends none.
    std::string field;
    std::string stored;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.name;
}

class TextCutting : public LiveStateTest, public ::testing::WithParamInterface<TextCase> {};

// text[20] destination: at most 19 characters.
TEST_P(TextCutting, IntoWifiStatus) {
    Dispatch("@wifistat," + GetParam().field);
    EXPECT_EQ(std::string(liveState.wifiStatus), GetParam().stored);
    // The last byte must be the terminator even when the text was too long.
    EXPECT_EQ(liveState.wifiStatus[19], '\0');
}

// At most two line-end characters are taken off the end, enough for "\r\n", so "ON\n\n\n" keeps
// one of its three. A "\r" in the middle of an overlong text ends it there and leaves "ABC".
// Blanks are not trimmed on either side.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCutting,
    ::testing::Values(TextCase{"FitsWithLineEnd", "ABCDEFGHIJKLMNOPQRS\n", "ABCDEFGHIJKLMNOPQRS"},
                      TextCase{"TwentyFiveCharactersKeepNineteen", "ABCDEFGHIJKLMNOPQRSTUVWXY\n",
                               "ABCDEFGHIJKLMNOPQRS"},
                      TextCase{"CarriageReturnAndLineEnd", "ON\r\n", "ON"},
                      TextCase{"OnlyTwoLineEndsRemoved", "ON\n\n\n", "ON\n"},
                      TextCase{"NoLineEnd", "ON", "ON"},
                      TextCase{"LineEndInsideACutText", "ABC\rDEFGHIJKLMNOPQRSTUVWXYZ\n", "ABC"},
                      TextCase{"EmptyLastField", "\n", ""},
                      TextCase{"BlanksKept", " A B \n", " A B "}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(StatusMessageDispatch, TextFieldEndsAtTheNextComma) {
    Dispatch("@gsmconfig,apn,user,pass,extra\n");
    EXPECT_STREQ(liveState.gsmConfig1, "apn");
    EXPECT_STREQ(liveState.gsmConfig2, "user");
    EXPECT_STREQ(liveState.gsmConfig3, "pass");
}

// Thirteen letters are sent and "jklm" is dropped without an error.
TEST_F(StatusMessageDispatch, InputKeyIsCutToItsNineCharacters) {
    Dispatch("@input,abcdefghijklm\n");
    EXPECT_STREQ(liveState.pendingKey, "abcdefghi");
}

// positionMode has two sources, @gnssstat and the fourth field of @pos, and whichever message came
// last decides its content.
TEST_F(StatusMessageDispatch, PositionCopiesItsSolutionIntoTheMode) {
    Dispatch("@gnssstat,SINGLE\n");
    EXPECT_STREQ(liveState.positionMode, "SINGLE");
    Dispatch("@pos,1,2,3,NARROW_INT,0.1,0.2,9\n");
    EXPECT_STREQ(liveState.positionMode, "NARROW_INT");
    // A longer solution text is cut at its own 49 characters in both fields.
    const std::string longText(60, 'S');
    Dispatch("@pos,1,2,3," + longText + ",0.1,0.2,9\n");
    EXPECT_EQ(std::string(liveState.posSolutionText), longText.substr(0, 49));
    EXPECT_EQ(std::string(liveState.positionMode), longText.substr(0, 49));
    // The solution as the last field: its line end is not copied.
    Dispatch("@pos,1,2,3,FLOAT\r\n");
    EXPECT_STREQ(liveState.positionMode, "FLOAT");
}

struct BarsCase {
    int dbm;
    int bars;
};

std::ostream& operator<<(std::ostream& out, const BarsCase& c) {
    return out << c.dbm;
}

class GsmSignalBars : public LiveStateTest, public ::testing::WithParamInterface<BarsCase> {};

// The message carries only the level and a text; the bar count is worked out from the level when
// it arrives.
TEST_P(GsmSignalBars, DerivedFromTheLevel) {
    // 9 is not an expected result in the table, so even a case that expects 0 proves that the bars
    // were written.
    liveState.gsmSignalBars = 9;
    Dispatch("@gsmsignal," + std::to_string(GetParam().dbm) + ",TEXT\n");
    EXPECT_EQ(liveState.gsmSignalDbm, GetParam().dbm);
    EXPECT_EQ(liveState.gsmSignalBars, GetParam().bars);
}

// The cases pin both sides of each step. -113 and -120 give 1 bar, -111 gives 2, -109 to -53 give
// 3, and -52 upwards gives 4, even for 5. Exactly 0 gives no bars, and so do -112 and -110, the
// values between the lower steps.
INSTANTIATE_TEST_SUITE_P(Levels, GsmSignalBars,
                         ::testing::Values(BarsCase{0, 0}, BarsCase{-120, 1}, BarsCase{-113, 1},
                                           BarsCase{-112, 0}, BarsCase{-111, 2}, BarsCase{-110, 0},
                                           BarsCase{-109, 3}, BarsCase{-60, 3}, BarsCase{-53, 3},
                                           BarsCase{-52, 4}, BarsCase{-1, 4}, BarsCase{5, 4}),
                         [](const ::testing::TestParamInfo<BarsCase>& info) {
                             int v = info.param.dbm;
                             // Test names cannot contain a minus sign, so -113 becomes "minus113"
                             // and 0 becomes "plus0".
                             return (v < 0 ? "minus" : "plus") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(StatusMessageDispatch, ScreenSplashStoresTheLowByteWithoutMarkingTheRecord) {
    EXPECT_EQ(DispatchFresh("@screen_splash,2\n"), "");
    EXPECT_EQ(liveState.splashImage, 2);
    EXPECT_EQ(liveState.updated, 0);
    // 258 is 256 + 2, so the low byte that remains is 2.
    DispatchFresh("@screen_splash,258\n");
    EXPECT_EQ(liveState.splashImage, 2);
    DispatchFresh("@screen_splash,0\n");
    EXPECT_EQ(liveState.splashImage, 0);
    DispatchFresh("@screen_splash,abc\n");
    EXPECT_EQ(liveState.splashImage, 0);
    DispatchFresh("@screen_splash,\n");
    EXPECT_EQ(liveState.splashImage, 0);
    EXPECT_EQ(liveState.updated, 0);
}

// The order in the record differs from the order in the message: field two goes to index 2 and
// field three to index 1. Code that reads or fills defaultEthernet has to keep to this swap.
TEST_F(StatusMessageDispatch, DefaultEthernetStoresSecondFieldInTheThirdEntry) {
    Dispatch("@default_ethernet,192.168.001.010,192.168.001.001,255.255.255.000\n");
    EXPECT_STREQ(liveState.defaultEthernet[0], "192.168.001.010");
    EXPECT_STREQ(liveState.defaultEthernet[1], "255.255.255.000");
    EXPECT_STREQ(liveState.defaultEthernet[2], "192.168.001.001");
}

// Some destinations belong to two messages, so a later one overwrites the earlier. @gsmdetails
// also fills them in reverse: its fourth field goes to gsmConfig3 and its fifth to gsmConfig2.
TEST_F(StatusMessageDispatch, SharedDestinationsTakeTheLastMessage) {
    Dispatch("@gsmconfig,apn,user,pass\n");
    Dispatch("@gsmdetails,a,b,c,four,five\n");
    EXPECT_STREQ(liveState.gsmConfig2, "five");
    EXPECT_STREQ(liveState.gsmConfig3, "four");
    Dispatch("@lbandstat,TRACKING\n");
    Dispatch("@zpx_subscription,EXPIRED\n");
    EXPECT_STREQ(liveState.lbandServiceStatus, "EXPIRED");
}

// Port 1 is table index 0. The fifth and sixth values after the port number trade places, so "N,1"
// is stored as "1" and then "N". "Y" becomes setting 7 and the message list setting 8 because of
// the collapsed field, which leaves setting 9 empty.
TEST_F(StatusMessageDispatch, SerialPortSettingsFillTheirEntryOnly) {
    Dispatch("@serialcom,1,CONFIG,RS232,115200,8,N,1,,Y,GGA-  1;\n");
    const PortEntry& p = liveState.portTable[0];
    // The empty field collapses: "Y" moves into the field before it.
    const char* expected[9] = {"CONFIG", "RS232", "115200", "8", "1", "N", "Y", "GGA-  1;", ""};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(PortEntry_Setting(p, i + 1), expected[i]) << "setting " << i + 1;
    // Checks that the other entries, network ports included, were not touched.
    for (int entry = 1; entry < kPortCount; ++entry)
        EXPECT_STREQ(liveState.portTable[entry].settings[0], "") << entry;
}

// The 26 letters are cut within their own setting, and the next field still arrives whole in the
// one after it.
TEST_F(StatusMessageDispatch, SerialPortTextsAreCutTo19Characters) {
    Dispatch("@serialcom,3,ABCDEFGHIJKLMNOPQRSTUVWXYZ,b\n");
    EXPECT_STREQ(liveState.portTable[2].settings[0], "ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(liveState.portTable[2].settings[1], "b");
}

// Covers numbers on both sides of the range, one that is not a number and one that is absent. All
// are accepted without an error message, but no entry may change.
TEST_F(StatusMessageDispatch, PortNumberOutsideOneToThreeOnlyMarksTheRecord) {
    for (const char* line :
         {"@serialcom,0,a,b\n", "@serialcom,4,a,b\n", "@serialcom,x,a,b\n", "@ethcom,0,a,b\n",
          "@ethcom,4,a,b\n", "@ethcom,-1,a,b\n", "@serialcom,\n"}) {
        SCOPED_TRACE(line);
        // The mark is cleared and the snapshot renewed for each line, so one line's result cannot
        // hide that of the next.
        liveState.updated = 0;
        const DisplayState before = liveState;
        EXPECT_EQ(Dispatch(line), "");
        EXPECT_EQ(liveState.updated, 1);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&before) + sizeof(int),
                              reinterpret_cast<const char*>(&liveState) + sizeof(int),
                              sizeof(DisplayState) - sizeof(int)),
                  0);
    }
}

// Network ports follow the three serial ones in the table, so @ethcom port 1 is index 3. The part
// before the first colon goes to settings[3] and everything after it to settings[2], so "host:1:2"
// gives "host" and "1:2".
TEST_F(StatusMessageDispatch, NetworkPortSplitsTheRemoteEndAtItsFirstColon) {
    Dispatch("@ethcom,1,CMR OUT,UDP,host:1:2,msg\n");
    const PortEntry& p = liveState.portTable[3];
    EXPECT_STREQ(p.settings[3], "host");
    EXPECT_STREQ(p.settings[2], "1:2");
    EXPECT_STREQ(p.messageList, "msg");

    // Without a colon neither part is stored.
    Dispatch("@ethcom,1,NONE,TCP,nocolon\n");
    // The earlier fields of the same message are stored as usual; only the remote end keeps its
    // values from the message before.
    EXPECT_STREQ(p.settings[0], "NONE");
    EXPECT_STREQ(p.settings[3], "host");
    EXPECT_STREQ(p.settings[2], "1:2");

    // The port as the last field loses its line end.
    Dispatch("@ethcom,2,NONE,TCP,10.0.0.1:2101\r\n");
    EXPECT_STREQ(liveState.portTable[4].settings[2], "2101");
    EXPECT_STREQ(liveState.portTable[4].settings[3], "10.0.0.1");
}

TEST_F(StatusMessageDispatch, UhfIndexOutOfRangeDerivesNothing) {
    // Written straight into the table, so this test does not depend on the file reader.
    std::strcpy(liveState.uhfCompatTable[0], "P:OSTRELINK,x,9600,FEC");
    // Index 0 is valid and sets a known name, baud rate and FEC state, against which the bad
    // indexes are then compared.
    Dispatch("@uhfconfig,Rx,450.0,0\n");
    ASSERT_STREQ(liveState.uhfCompatName, "OSTRELINK");
    // 20 is the first index past the 20 entries of the table; 57 and -1 lie further out on either
    // side.
    for (const char* index : {"20", "57", "-1"}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Dispatch(std::string("@uhfconfig,Rx,451.5,") + index + "\n"),
                  "ERROR: uhf compatibility table size mismatch\n");
        // The frequency is stored before the index is judged, so it changes even though the
        // message ends in an error. The three derived values stay as they were.
        EXPECT_FLOAT_EQ(liveState.uhfFrequencyMhz, 451.5f);
        EXPECT_STREQ(liveState.uhfCompatName, "OSTRELINK");
        EXPECT_EQ(liveState.uhfBaud, 9600);
        EXPECT_STREQ(liveState.uhfFec, "ON");
    }
}

// The name starts after the colon, or at the start of the entry when there is none, and ends at
// the first comma. It is cut to 19 characters, giving "VERY LONG COMPATIBI". The third field is
// the baud rate, and the fourth gives "ON" for "FEC" and "OFF" for "NOCODE", here even with a "\r"
// left at its end.
TEST_F(StatusMessageDispatch, UhfCompatibilityEntryGivesNameBaudAndFec) {
    std::strcpy(liveState.uhfCompatTable[5], "MODE:TRIMTALK 450S,GMSK,4800,NOCODE\r");
    std::strcpy(liveState.uhfCompatTable[6], "NOPREFIX,x,19200");
    std::strcpy(liveState.uhfCompatTable[7], "A:VERY LONG COMPATIBILITY NAME,x,9600,FEC");
    Dispatch("@uhfconfig,Rx,450.0,5\n");
    EXPECT_STREQ(liveState.uhfCompatName, "TRIMTALK 450S");
    EXPECT_EQ(liveState.uhfBaud, 4800);
    EXPECT_STREQ(liveState.uhfFec, "OFF");
    Dispatch("@uhfconfig,Rx,450.0,6\n");
    EXPECT_STREQ(liveState.uhfCompatName, "NOPREFIX");
    EXPECT_EQ(liveState.uhfBaud, 19200);
    Dispatch("@uhfconfig,Rx,450.0,7\n");
    EXPECT_STREQ(liveState.uhfCompatName, "VERY LONG COMPATIBI");
    EXPECT_STREQ(liveState.uhfFec, "ON");
}

} // namespace
