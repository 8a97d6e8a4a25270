// Serial and network port editors: loading a reported port, stepping its
// fields, the port constraints and the command each commit builds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CommandValueLists.h"
#include "NavigationState.h"
#include "PortEditor.h"
#include "ResetForTest.h"
#include "ScreenEditors.h"
#include "StatusTestSupport.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// The nine pairs as (message, rate); trailing empty pairs are dropped so that
// expectations list only what matters.
Pairs PairsOf(const PortMessagePair* pairs) {
    // An empty pair between filled ones stays in the result, so the position of a pair can be
    // checked too. With just the fifth slot set to {1, 1}, the result has five entries, the first
    // four being {0, 0}.
    Pairs out;
    for (int i = 0; i < kPortMessagePairCount; ++i)
        out.emplace_back(pairs[i].message, pairs[i].rate);
    // The trimming stops at the first pair from the end that is not {0, 0}. A slot with no message
    // but a leftover rate, such as {0, 2}, therefore still shows up and makes a comparison fail.
    while (!out.empty() && out.back() == std::make_pair(0, 0))
        out.pop_back();
    return out;
}

// Clears all the slots before filling the first ones, so the slots past the given values are
// empty. `values` may hold at most kPortMessagePairCount pairs, since the second loop runs to the
// length of the list and not to that of the array.
void SetPairs(PortMessagePair* pairs, const Pairs& values) {
    for (int i = 0; i < kPortMessagePairCount; ++i)
        pairs[i] = PortMessagePair{0, 0};
    for (size_t i = 0; i < values.size(); ++i)
        pairs[i] = PortMessagePair{values[i].first, values[i].second};
}

// Turns the first `count` texts into strings, so that a comparison checks the number of commands,
// their order and their bytes at once. Entries past `count` are not read.
std::vector<std::string> Texts(const CommandSends& sends) {
    return std::vector<std::string>(sends.texts, sends.texts + sends.count);
}

// A rover with an INS, no inertial sensor port and no output rate limit
// (100 is not one of the limiting values).
class PortEditorTest : public ::testing::Test {
  protected:
    // The editors keep their values in the globals editorValues and navigation, outside this
    // fixture. Tests such as PortStepLoadsWithTheDirectionOfItsKey step without loading first and
    // count on the selected port being COM1 after the reset.
    void SetUp() override {
        state = std::make_unique<DisplayState>();
        // Zero bytes make the texts of the record empty strings, so a port setting that a test
        // does not write reads as an empty report.
        std::memset(state.get(), 0, sizeof(DisplayState));
        state->rtkMode = 1;
        state->insSpanFlag = 1;
        state->maxOutputRate = 100;
        AppCore_ResetForTest();
    }

    // Settings 1..9 of port table entry `entry` (0..2 serial, 3..5 network).
    void SetPort(int entry, std::initializer_list<const char*> settings) {
        // Settings count from 1: for a serial port mode, standard, baud rate, data bits, stop
        // bits, parity, an unnamed one, the flag and the message list. A network port has its
        // protocol, port number and address at 2 to 4. A shorter list leaves the remaining
        // settings as they were, so a second call for the same entry does not clear them.
        int n = 1;
        for (const char* text : settings) {
            // The capacity is asked for by setting number because the settings do not share one
            // size. A text that is too long is cut there instead of running into the setting
            // behind it.
            std::snprintf(PortEntry_Setting(state->portTable[entry], n),
                          PortEntry_SettingCapacity(n), "%s", text);
            ++n;
        }
    }

    // Replaces the mode of all three serial ports and nothing else of them. The constraints look
    // at all three to find sensor ports, also when another port is being edited. Called after
    // SetPort, it overwrites the mode set there, so that mode has to be given again.
    void SetSerialModes(const char* com1, const char* com2, const char* com3) {
        std::snprintf(state->portTable[0].settings[0], 20, "%s", com1);
        std::snprintf(state->portTable[1].settings[0], 20, "%s", com2);
        std::snprintf(state->portTable[2].settings[0], 20, "%s", com3);
    }

    // The editor takes the field to step from the focus, not from an argument. Fields are 0 port,
    // 1 standard, 2 baud rate, 3 data bits, 4 parity, 5 stop bits and 6 mode, then message and
    // rate in turn from 7 to 24. Parity comes before the stop bits here, the other way round than
    // in the port settings.
    int SerialStep(int field, char key) {
        navigation.focusIndex[kConfigSerialPorts] = field;
        return SerialPortEditor_Step(key, *state);
    }

    // Fields are 0 port, 1 protocol, 2 to 13 the twelve address digits, 14 to 18 the five port
    // digits and 19 mode, then message and rate in turn from 20 on. The step may move the focus
    // itself, so tests read focusIndex again afterwards.
    int NetworkStep(int field, char key) {
        navigation.focusIndex[kConfigNetworkPorts] = field;
        return NetworkPortEditor_Step(key, *state);
    }

    // Passed by reference to each editor call. Changing it between a load and a later call plays
    // the part of a new report arriving while the screen is open.
    std::unique_ptr<DisplayState> state;
};

// ---------------------------------------------------------------------------
// Mode texts to list indexes
// ---------------------------------------------------------------------------

struct ModeCase {
    // Selects the lookup function, as serial and network ports have separate mode lists.
    PortKind kind;
    // 1 is a rover and 0 a base station; the role picks the list within the kind.
    int rtkMode;
    // Given with the padding of its list. "NONE" is padded to nine characters for a serial port,
    // to eight for a rover's network port and to ten for a base station's.
    const char* reported;
    // Position in the list of that kind and role. 0 is CONFIG and is also the result for a text
    // that the list does not have.
    int index;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. The cases of this suite have no names, which makes the printed text the way to tell
// which one failed.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << (c.kind == kPortSerial ? "serial" : "network") << " role " << c.rtkMode << " \""
        << c.reported << "\"";
}

class PortModeIndex : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PortModeIndex, FindsTheReportedModeInTheRolesList) {
    const ModeCase& c = GetParam();
    // The same index means different modes in different lists: 3 is RTCMV3 IN on a rover's serial
    // port, INS OUT on its network port and RTCMV3 OUT on a base station's network port. An index
    // is thus worth nothing without the kind and role it was looked up for.
    int index = c.kind == kPortSerial ? PortEditor_SerialModeIndex(c.reported, c.rtkMode)
                                      : PortEditor_NetworkModeIndex(c.reported, c.rtkMode);
    EXPECT_EQ(index, c.index) << "\"" << c.reported << "\"";
}

// The empty text stands for a port whose mode has not been reported; it falls back to CONFIG like
// an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortModeIndex,
    ::testing::Values(
        ModeCase{kPortSerial, 1, "  NONE   ", 1}, ModeCase{kPortSerial, 1, " CMR IN  ", 2},
        ModeCase{kPortSerial, 1, "RTCMV3 IN", 3}, ModeCase{kPortSerial, 1, " QUIX IN ", 4},
        ModeCase{kPortSerial, 1, "NMEA OUT ", 5}, ModeCase{kPortSerial, 1, " INS OUT ", 6},
        ModeCase{kPortSerial, 1, " ISA100C ", 7}, ModeCase{kPortSerial, 1, "   uIMU  ", 8},
        ModeCase{kPortSerial, 1, " CONFIG  ", 0}, ModeCase{kPortSerial, 1, "", 0},
        ModeCase{kPortSerial, 0, " CMR OUT  ", 2}, ModeCase{kPortSerial, 0, " QUIX OUT ", 4},
        // rover-only modes fall back to CONFIG on a base station
        ModeCase{kPortSerial, 0, "NMEA OUT ", 0}, ModeCase{kPortSerial, 0, "   uIMU  ", 0},
        ModeCase{kPortNetwork, 1, "  NONE  ", 1}, ModeCase{kPortNetwork, 1, "NMEA OUT", 2},
        ModeCase{kPortNetwork, 1, " INS OUT", 3}, ModeCase{kPortNetwork, 1, " QUIX OUT ", 0},
        ModeCase{kPortNetwork, 0, " CMR OUT  ", 2}, ModeCase{kPortNetwork, 0, "RTCMV3 OUT", 3},
        ModeCase{kPortNetwork, 0, " QUIX OUT ", 4}, ModeCase{kPortNetwork, 0, "   NONE   ", 1},
        // a mode of the other role never lands on whatever shares its index
        ModeCase{kPortNetwork, 1, " CMR OUT  ", 0}, ModeCase{kPortNetwork, 1, "RTCMV3 OUT", 0},
        ModeCase{kPortNetwork, 0, "NMEA OUT", 0}, ModeCase{kPortNetwork, 0, " INS OUT", 0}));

// ---------------------------------------------------------------------------
// Message list parsing
// ---------------------------------------------------------------------------

struct ListCase {
    // Becomes part of the test name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    // Picks the NMEA or the INS lists. Both "NMEA OUT " of the serial ports and "NMEA OUT" of the
    // network ports have to select the NMEA ones.
    const char* modeText;
    // Expected result without the trailing empty pairs, as PairsOf gives it.
    Pairs pairs;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class PortMessageList : public ::testing::TestWithParam<ListCase> {};

// A message text and its rate text are looked up separately, each giving 0 when its list lacks it.
// "GSA- 15;" therefore keeps message 4 with rate 0. No constraints are applied at this stage, so a
// message without a rate comes out as such.
TEST_P(PortMessageList, CutsTheTextIntoPairs) {
    const ListCase& c = GetParam();
    PortMessagePair pairs[kPortMessagePairCount];
    SetPairs(pairs, {{9, 9}, {9, 9}}); // stale values must not survive
    PortEditor_ParseMessageList(c.text, c.modeText, pairs);
    EXPECT_EQ(PairsOf(pairs), c.pairs);
}

// Padding does not count: "GGA-1" and "GGA-  1" both give {1, 1}. The INS rate list has NEW at
// index 1, which moves "  1" to index 2; that is why "GGA-  1;" read in INS mode gives {0, 2}, an
// unknown message with a known rate. A tenth message has no slot and has to be left out without
// writing past the array.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortMessageList,
    ::testing::Values(
        ListCase{"NmeaPadded", "GGA-  1;GSV-  5;RMC- 10;", "NMEA OUT ", {{1, 1}, {6, 3}, {8, 4}}},
        ListCase{"NmeaUnpaddedNumbers", "GGA-1;ZDA-100;", "NMEA OUT", {{1, 1}, {10, 7}}},
        ListCase{
            "InsNewAndNumber", "HVE-NEW;PVA-  1;TSS-200;", " INS OUT ", {{1, 1}, {2, 2}, {4, 9}}},
        ListCase{"LineEndAndCommas", "GGA,  2\r\n", "NMEA OUT ", {{1, 2}}},
        // texts of the other family are unknown in this one
        ListCase{"NmeaTextsInInsMode", "GGA-  1;", " INS OUT ", {{0, 2}}},
        ListCase{"UnknownTokensGiveIndexZero", "XYZ-  3;GSA- 15;", "NMEA OUT ", {{0, 0}, {4, 0}}},
        ListCase{"MessageWithoutRate", "GST", "NMEA OUT ", {{5, 0}}},
        ListCase{"OnlyNinePairs",
                 "GGA-1;GLL-1;GRS-1;GSA-1;GST-1;GSV-1;HDT-1;RMC-1;VTG-1;ZDA-1;",
                 "NMEA OUT ",
                 {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
        ListCase{"Empty", "", "NMEA OUT ", {}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Message and rate fields
// ---------------------------------------------------------------------------

struct PairStepCase {
    const char* name;
    // Decides where the steps wrap: NMEA messages run from 0 to 10 and rates from 0 to 7, INS
    // messages from 0 to 4 and rates from 0 to 9.
    const char* modeText;
    // True steps the rate, false the message.
    bool rateField;
    // Message index first, then rate index.
    std::pair<int, int> before;
    bool up;
    // Holds both halves of the pair, so a step that also touches the other half fails.
    std::pair<int, int> after;
};

void PrintTo(const PairStepCase& c, std::ostream* os) {
    *os << c.name;
}

class PortPairStep : public ::testing::TestWithParam<PairStepCase> {};

TEST_P(PortPairStep, StepsWithWrapAndRateSkip) {
    const PairStepCase& c = GetParam();
    PortMessagePair pair{c.before.first, c.before.second};
    if (c.rateField) {
        // The rate step needs the whole pair, because the message decides whether rate index 1 can
        // be reached. Message 6 goes from rate 0 up to 2 and from 2 down to 0, while message 1
        // stops at 1 both ways.
        PortEditor_StepRate(c.modeText, pair, c.up);
    } else {
        // The message step leaves the rate alone, even on reaching "no message": {10, 3} stepped
        // up gives {0, 3}. Removing such a leftover rate is the work of
        // PortEditor_ApplyConstraints.
        PortEditor_StepMessage(c.modeText, pair, c.up);
    }
    EXPECT_EQ(std::make_pair(pair.message, pair.rate), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortPairStep,
    ::testing::Values(
        PairStepCase{"NmeaMessageWrapsUp", "NMEA OUT ", false, {10, 3}, true, {0, 3}},
        PairStepCase{"NmeaMessageWrapsDown", "NMEA OUT ", false, {0, 0}, false, {10, 0}},
        PairStepCase{"InsMessageWrapsUp", " INS OUT ", false, {4, 2}, true, {0, 2}},
        PairStepCase{"RateUpSkipsFirst", "NMEA OUT ", true, {6, 0}, true, {6, 2}},
        PairStepCase{"RateDownSkipsFirst", "NMEA OUT ", true, {6, 2}, false, {6, 0}},
        PairStepCase{"NmeaRateWrapsDown", "NMEA OUT ", true, {6, 0}, false, {6, 7}},
        PairStepCase{"NmeaRateWrapsUp", "NMEA OUT ", true, {6, 7}, true, {6, 0}},
        PairStepCase{"NoMessageSkipsFirst", "NMEA OUT ", true, {0, 0}, true, {0, 2}},
        PairStepCase{"FirstMessageKeepsFirstRate", "NMEA OUT ", true, {1, 2}, false, {1, 1}},
        PairStepCase{"InsRateWrapsUp", " INS OUT ", true, {2, 9}, true, {2, 0}},
        PairStepCase{"InsRateWrapsDown", " INS OUT ", true, {2, 0}, false, {2, 9}},
        PairStepCase{"HveReachesNew", " INS OUT ", true, {1, 0}, true, {1, 1}}),
    [](const ::testing::TestParamInfo<PairStepCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------
// Port constraints
// ---------------------------------------------------------------------------

struct ConstraintCase {
    // Doubles as the test name suffix and so has to be unique within its instantiation.
    const char* name;
    int rtkMode;
    int insSpanFlag;
    // 20 takes away the faster NMEA rates and 0 clears the pairs altogether; 50 and 100 change
    // nothing.
    int maxOutputRate;
    // What the ports report, which need not match the choice being edited. The edited choice is in
    // `mode`.
    const char* com[3]; // reported serial modes
    PortKind kind;
    // 0 to 2 for COM1 to COM3. The network cases leave it at 0.
    int serialPort;
    int mode;
    Pairs pairs;
    // Direction of the step that led to `mode`. It decides where a refused mode goes: ISA100C on a
    // port without an INS becomes CONFIG on the way up, and a refused mode on the way down becomes
    // NMEA OUT, so that the stepping goes on in the same direction.
    bool down;
    int expectedMode;
    Pairs expectedPairs;
};

void PrintTo(const ConstraintCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the prepared state from PortEditorTest and adds the parameter through WithParamInterface,
// since TestWithParam would bring in a second ::testing::Test base.
class PortConstraints : public PortEditorTest,
                        public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(PortConstraints, KeepTheChoicesConsistent) {
    const ConstraintCase& c = GetParam();
    // These replace the defaults of SetUp, as each case describes its own device.
    state->rtkMode = c.rtkMode;
    state->insSpanFlag = c.insSpanFlag;
    state->maxOutputRate = c.maxOutputRate;
    SetSerialModes(c.com[0], c.com[1], c.com[2]);
    // A local copy, because the constraints change the mode in place through the pointer in the
    // target, like the pairs.
    int mode = c.mode;
    PortMessagePair pairs[kPortMessagePairCount];
    SetPairs(pairs, c.pairs);
    // The role is handed over in the target in addition to being in the state. An editor keeps the
    // role its values were loaded for, and that one may differ from the role reported by now; here
    // the two are equal.
    PortEditor_ApplyConstraints(
        *state, PortConstraintTarget{c.kind, c.rtkMode, c.serialPort, &mode, pairs}, c.down);
    EXPECT_EQ(mode, c.expectedMode);
    // Checked even where the case is about the mode, since a mode that the constraints replace has
    // to lose its pairs: index 1 is GGA in one list and HVE in the other.
    EXPECT_EQ(PairsOf(pairs), c.expectedPairs);
}

// Serial rover modes: 5 NMEA OUT, 6 INS OUT, 7 ISA100C, 8 uIMU.
// Network rover modes: 2 NMEA OUT, 3 INS OUT.
INSTANTIATE_TEST_SUITE_P(
    Modes, PortConstraints,
    ::testing::Values(
        // without an INS nothing above NMEA OUT
        ConstraintCase{
            "NoInsSerialUp", 1, 0, 100, {"", "", ""}, kPortSerial, 0, 7, {}, false, 0, {}},
        ConstraintCase{
            "NoInsSerialDown", 1, 0, 100, {"", "", ""}, kPortSerial, 0, 8, {}, true, 5, {}},
        ConstraintCase{
            "NoInsSerialNmeaStays", 1, 0, 100, {"", "", ""}, kPortSerial, 0, 5, {}, false, 5, {}},
        ConstraintCase{
            "NoInsNetworkUp", 1, 0, 100, {"", "", ""}, kPortNetwork, 0, 3, {}, false, 0, {}},
        ConstraintCase{
            "NoInsNetworkDown", 1, 0, 100, {"", "", ""}, kPortNetwork, 0, 3, {}, true, 2, {}},
        // a base station's network outputs are not INS modes
        ConstraintCase{
            "BaseNetworkRtcmStays", 0, 0, 100, {"", "", ""}, kPortNetwork, 0, 3, {}, false, 3, {}},
        ConstraintCase{
            "BaseNetworkQuixStays", 0, 1, 100, {"", "", ""}, kPortNetwork, 0, 4, {}, true, 4, {}},
        // sensor on COM1: COM2 may not carry one too
        ConstraintCase{"Com1ImuRefusesCom2Up",
                       1,
                       1,
                       100,
                       {" ISA100C ", "", ""},
                       kPortSerial,
                       1,
                       7,
                       {},
                       false,
                       0,
                       {}},
        ConstraintCase{"Com1ImuRefusesCom2Down",
                       1,
                       1,
                       100,
                       {" ISA100C ", "", ""},
                       kPortSerial,
                       1,
                       8,
                       {},
                       true,
                       6,
                       {}},
        ConstraintCase{"Com1ImuKeepsCom1",
                       1,
                       1,
                       100,
                       {" ISA100C ", "", ""},
                       kPortSerial,
                       0,
                       7,
                       {},
                       false,
                       7,
                       {}},
        ConstraintCase{"Com1ImuAllowsInsOutOnCom2",
                       1,
                       1,
                       100,
                       {"   uIMU  ", "", ""},
                       kPortSerial,
                       1,
                       6,
                       {},
                       false,
                       6,
                       {}},
        // sensors on COM1 and COM2: COM1 is checked as well
        ConstraintCase{"Com1Com2ImuRefusesCom1Up",
                       1,
                       1,
                       100,
                       {" ISA100C ", "   uIMU  ", ""},
                       kPortSerial,
                       0,
                       8,
                       {},
                       false,
                       0,
                       {}},
        ConstraintCase{"Com1Com2ImuRefusesCom1Down",
                       1,
                       1,
                       100,
                       {" ISA100C ", "   uIMU  ", ""},
                       kPortSerial,
                       0,
                       8,
                       {},
                       true,
                       6,
                       {}},
        // no sensor anywhere: INS OUT is passed over both ways
        ConstraintCase{
            "NoImuInsOutUp", 1, 1, 100, {"", "", ""}, kPortSerial, 0, 6, {}, false, 7, {}},
        ConstraintCase{
            "NoImuInsOutDown", 1, 1, 100, {"", "", ""}, kPortSerial, 0, 6, {}, true, 5, {}},
        ConstraintCase{
            "NoImuIsaStays", 1, 1, 100, {"", "", ""}, kPortSerial, 2, 7, {}, true, 7, {}},
        ConstraintCase{
            "NoImuNetworkUp", 1, 1, 100, {"", "", ""}, kPortNetwork, 0, 3, {}, false, 0, {}},
        ConstraintCase{
            "NoImuNetworkDown", 1, 1, 100, {"", "", ""}, kPortNetwork, 0, 3, {}, true, 2, {}},
        ConstraintCase{"ImuAllowsNetworkInsOut",
                       1,
                       1,
                       100,
                       {"", "   uIMU  ", ""},
                       kPortNetwork,
                       0,
                       3,
                       {},
                       false,
                       3,
                       {}},
        // sensor on COM2 only: COM1 refused, COM2 itself kept
        ConstraintCase{"Com2ImuRefusesCom1",
                       1,
                       1,
                       100,
                       {"", " ISA100C ", ""},
                       kPortSerial,
                       0,
                       7,
                       {},
                       false,
                       0,
                       {}},
        ConstraintCase{"Com2ImuKeepsCom2",
                       1,
                       1,
                       100,
                       {"", " ISA100C ", ""},
                       kPortSerial,
                       1,
                       8,
                       {},
                       false,
                       8,
                       {}},
        // sensor on COM3 only: COM1 and COM3 drop to INS OUT only when stepping down
        ConstraintCase{
            "Com3ImuCom1Up", 1, 1, 100, {"", "", "   uIMU  "}, kPortSerial, 0, 7, {}, false, 7, {}},
        ConstraintCase{"Com3ImuCom1Down",
                       1,
                       1,
                       100,
                       {"", "", "   uIMU  "},
                       kPortSerial,
                       0,
                       7,
                       {},
                       true,
                       6,
                       {}},
        ConstraintCase{"Com3ImuCom3Down",
                       1,
                       1,
                       100,
                       {"", "", "   uIMU  "},
                       kPortSerial,
                       2,
                       8,
                       {},
                       true,
                       6,
                       {}},
        ConstraintCase{"Com3ImuCom2Down",
                       1,
                       1,
                       100,
                       {"", "", "   uIMU  "},
                       kPortSerial,
                       1,
                       8,
                       {},
                       true,
                       8,
                       {}},
        // a mode changed here no longer matches the pairs chosen for it
        ConstraintCase{"ChangedModeDropsPairs",
                       1,
                       1,
                       100,
                       {"", "", ""},
                       kPortSerial,
                       0,
                       6,
                       {{1, 1}, {2, 2}},
                       true,
                       5,
                       {}}),
    [](const ::testing::TestParamInfo<ConstraintCase>& info) {
        return std::string(info.param.name);
    });

// The limit has to come before the fallback to the first rate. In Limit20Nmea {8, 6} loses its
// rate and then gets rate 1; in the other order it would be left as {8, 0}. InsOutRates goes
// through the INS rules: {1, 5} becomes {1, 1}, {2, 1} and {3, 0} get rate 2, {0, 1} loses its
// rate for want of a message, and {4, 6} is kept.
INSTANTIATE_TEST_SUITE_P(
    RatePairs, PortConstraints,
    ::testing::Values(
        // 20 Hz limit: faster NMEA rates go, the pair then falls back to the first rate
        ConstraintCase{"Limit20Nmea",
                       1,
                       1,
                       20,
                       {"", "", ""},
                       kPortSerial,
                       0,
                       5,
                       {{8, 6}, {1, 5}, {6, 7}},
                       false,
                       5,
                       {{8, 1}, {1, 5}, {6, 1}}},
        ConstraintCase{"Limit20SparesInsOut",
                       1,
                       1,
                       20,
                       {"", "", "   uIMU  "},
                       kPortSerial,
                       0,
                       6,
                       {{2, 7}, {3, 9}},
                       false,
                       6,
                       {{2, 7}, {3, 9}}},
        ConstraintCase{"Limit0ClearsAll",
                       1,
                       1,
                       0,
                       {"", "", ""},
                       kPortNetwork,
                       0,
                       2,
                       {{1, 1}, {6, 3}},
                       false,
                       2,
                       {}},
        ConstraintCase{"OtherLimitsLeaveRates",
                       1,
                       1,
                       50,
                       {"", "", ""},
                       kPortNetwork,
                       0,
                       2,
                       {{1, 7}},
                       false,
                       2,
                       {{1, 7}}},
        ConstraintCase{"MessageWithoutRateGetsFirst",
                       1,
                       1,
                       100,
                       {"", "", ""},
                       kPortSerial,
                       0,
                       5,
                       {{3, 0}, {0, 4}, {9, 2}},
                       false,
                       5,
                       {{3, 1}, {0, 0}, {9, 2}}},
        // INS output: HVE always NEW, NEW only for HVE, the others at least "  1"
        ConstraintCase{"InsOutRates",
                       1,
                       1,
                       100,
                       {"", "", "   uIMU  "},
                       kPortSerial,
                       0,
                       6,
                       {{1, 5}, {2, 1}, {3, 0}, {0, 1}, {4, 6}},
                       false,
                       6,
                       {{1, 1}, {2, 2}, {3, 2}, {0, 0}, {4, 6}}},
        ConstraintCase{"NetworkInsOutRates",
                       1,
                       1,
                       100,
                       {"", "   uIMU  ", ""},
                       kPortNetwork,
                       0,
                       3,
                       {{1, 0}, {2, 1}},
                       false,
                       3,
                       {{1, 1}, {2, 2}}},
        // only a rover's NMEA OUT and INS OUT output messages
        ConstraintCase{"RoverInputModeClears",
                       1,
                       1,
                       100,
                       {"", "", ""},
                       kPortSerial,
                       0,
                       3,
                       {{1, 1}},
                       false,
                       3,
                       {}},
        ConstraintCase{"RoverImuModeClears",
                       1,
                       1,
                       100,
                       {"", "", ""},
                       kPortSerial,
                       0,
                       7,
                       {{1, 1}},
                       false,
                       7,
                       {}},
        ConstraintCase{
            "BaseModeClears", 0, 1, 100, {"", "", ""}, kPortNetwork, 0, 3, {{1, 1}}, false, 3, {}}),
    [](const ::testing::TestParamInfo<ConstraintCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------
// Serial port screen
// ---------------------------------------------------------------------------

using SerialPortEditorTest = PortEditorTest;

// One reported line setup, followed by the list indexes that loading it has to give.
struct SerialLineCase {
    // "RS422" gives index 0; the other texts tried, the empty one included, give 1 for RS232.
    const char* standard;
    // Padded to six characters. The list runs from fast to slow, 460800 at index 0 and 2400 at 8,
    // and a rate it does not have loads as index 0.
    const char* baud;
    const char* dataBits;
    const char* stopBits;
    // N, E and O are 0, 1 and 2; an empty report loads as 2.
    const char* parity;
    // One letter; an empty text loads as the character '\0'.
    const char* flag;
    int standardIndex, baudIndex, dataBitsIndex, stopBitsIndex, parityIndex;
    char portFlag;
};

TEST_F(SerialPortEditorTest, LoadsTheLineSettingsOfTheSelectedPort) {
    const SerialLineCase cases[] = {
        {"RS422", "460800", "8", "1", "N", "Y", 0, 0, 0, 0, 0, 'Y'},
        {"RS232", "  2400", "7", "2", "E", "N", 1, 8, 1, 1, 1, 'N'},
        {"232", "115200", "8", "1", "O", "Y", 1, 2, 0, 0, 2, 'Y'},
        {"", " 57600", "", "", "", "", 1, 3, 0, 0, 2, '\0'},
        {"RS422", "12345", "8", "1", "N", "Y", 0, 0, 0, 0, 0, 'Y'},
    };
    for (const SerialLineCase& c : cases) {
        SCOPED_TRACE(std::string(c.standard) + "/" + c.baud + "/" + c.parity);
        // Stop bits are given before parity here, in the order of the port settings.
        SetPort(
            1, {"NMEA OUT ", c.standard, c.baud, c.dataBits, c.stopBits, c.parity, "", c.flag, ""});
        // The load reads the port to show from the editor itself, so it has to be selected first.
        editorValues.serial.port = 1;
        // A focus left over from earlier use, to show that loading puts it back on the first
        // field.
        navigation.focusIndex[kConfigSerialPorts] = 9;
        SerialPortEditor_Load(*state);
        const SerialPortEditor& e = editorValues.serial;
        EXPECT_EQ(navigation.focusIndex[kConfigSerialPorts], 0);
        EXPECT_EQ(e.port, 1);
        EXPECT_EQ(e.modeIndex, 5);
        EXPECT_EQ(e.standardIndex, c.standardIndex);
        EXPECT_EQ(e.baudIndex, c.baudIndex);
        EXPECT_EQ(e.dataBitsIndex, c.dataBitsIndex);
        EXPECT_EQ(e.stopBitsIndex, c.stopBitsIndex);
        EXPECT_EQ(e.parityIndex, c.parityIndex);
        EXPECT_EQ(e.portFlag, c.portFlag);
    }
}

TEST_F(SerialPortEditorTest, LoadParsesTheMessageListAndAppliesTheConstraints) {
    // With this limit "GGA- 50" cannot keep its rate and falls back to the first one, while 5 Hz
    // for GSV stays at index 3.
    state->maxOutputRate = 20;
    SetPort(0, {"NMEA OUT ", "RS232", "115200", "8", "1", "N", "", "Y", "GGA- 50;GSV-  5;"});
    SerialPortEditor_Load(*state);
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), (Pairs{{1, 1}, {6, 3}}));

    SetPort(0, {" INS OUT ", "RS232", "115200", "8", "1", "N", "", "Y", "HVE-  5;PVA-NEW;"});
    // The sensor reported on COM3 is what lets INS OUT stay on COM1 through the load; without a
    // sensor port the mode would be passed over. The rates are corrected in the same load: HVE
    // goes from 5 to NEW, and PVA from NEW to "  1", which is {1, 1} and {2, 2}.
    SetSerialModes(" INS OUT ", "", "   uIMU  ");
    SerialPortEditor_Load(*state);
    EXPECT_EQ(editorValues.serial.modeIndex, 6);
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), (Pairs{{1, 1}, {2, 2}}));
}

TEST_F(SerialPortEditorTest, InputModeHidesMessagesAndCommitsNoList) {
    SetPort(0, {"RTCMV3 IN", "RS232", "115200", "8", "1", "N", "", "Y", "GGA-  1;"});
    SerialPortEditor_Load(*state);
    EXPECT_FALSE(SerialPortEditor_OutputsMessages(*state));
    // The reported "GGA-  1;" is dropped while loading, because RTCMV3 IN is an input mode.
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), Pairs{});
    CommandSends sends;
    ASSERT_EQ(SerialPortEditor_BuildCommit(*state, &sends), 0);
    // The port number counts from 1, and parity goes out before the stop bits although it is
    // reported after them. The list at the end is empty, but its comma is still sent.
    EXPECT_EQ(Texts(sends),
              std::vector<std::string>{"@serialcom,1,RTCMV3 IN,RS232,115200,8,N,1,,Y,\n"});
}

TEST_F(SerialPortEditorTest, OutputsMessagesOnlyForARoversOutputModes) {
    SetPort(0, {"NMEA OUT "});
    SerialPortEditor_Load(*state);
    EXPECT_TRUE(SerialPortEditor_OutputsMessages(*state));
    state->rtkMode = 0; // role changed while the screen is open
    // The answer follows the role in the state passed in, so it turns false without a new load
    // although the editor still holds NMEA OUT.
    EXPECT_FALSE(SerialPortEditor_OutputsMessages(*state));
    // "NMEA OUT " is not in a base station's serial list, so this load ends at CONFIG.
    SerialPortEditor_Load(*state);
    EXPECT_FALSE(SerialPortEditor_OutputsMessages(*state));
}

struct SerialStepCase {
    const char* name;
    int rtkMode;
    // Focus index of the field, 1 to 6 as SerialField knows them.
    int field;
    char key;
    int before;
    int after;
};

// Returns a reference, so a test can plant a start value as well as read the result. The cases are
// focus indexes, hence parity at 4 and stop bits at 5; other numbers than 1 to 5 give the mode.
int& SerialField(int field) {
    SerialPortEditor& e = editorValues.serial;
    switch (field) {
    case 1:
        return e.standardIndex;
    case 2:
        return e.baudIndex;
    case 3:
        return e.dataBitsIndex;
    case 4:
        return e.parityIndex;
    case 5:
        return e.stopBitsIndex;
    default:
        return e.modeIndex;
    }
}

TEST_F(SerialPortEditorTest, StepsEachFieldWithWrap) {
    // 'r' acts as 'u' and 'l' as 'd' on every field; flags toggle.
    const SerialStepCase cases[] = {
        {"StandardToggles", 1, 1, 'd', 0, 1},  {"StandardTogglesBack", 1, 1, 'r', 1, 0},
        {"BaudUpIsFaster", 1, 2, 'u', 2, 1},   {"BaudUpWraps", 1, 2, 'r', 0, 8},
        {"BaudDownWraps", 1, 2, 'd', 8, 0},    {"BaudLeftIsSlower", 1, 2, 'l', 2, 3},
        {"DataBitsToggle", 1, 3, 'l', 0, 1},   {"ParityUpWraps", 1, 4, 'u', 2, 0},
        {"ParityDownWraps", 1, 4, 'l', 0, 2},  {"StopBitsToggle", 1, 5, 'u', 1, 0},
        {"RoverModeUpWraps", 1, 6, 'u', 8, 0}, {"RoverModeDownWraps", 1, 6, 'd', 0, 8},
        {"BaseModeUpWraps", 0, 6, 'r', 4, 0},  {"BaseModeDownWraps", 0, 6, 'l', 0, 4},
    };
    for (const SerialStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        state->rtkMode = c.rtkMode;
        // Loads again for each case, as the editor takes over the role while loading. The start
        // value has to be planted after this, or the load would overwrite it. The step from CONFIG
        // down to mode 8 also relies on the INS set in SetUp; without one it would end at 5.
        SerialPortEditor_Load(*state);
        SerialField(c.field) = c.before;
        EXPECT_EQ(SerialStep(c.field, c.key), kEditValueChanged);
        EXPECT_EQ(SerialField(c.field), c.after);
    }
}

TEST_F(SerialPortEditorTest, OtherKeysChangeNothing) {
    SetPort(0, {"NMEA OUT ", "RS232", "115200", "8", "1", "N", "", "Y", "GGA-  1;"});
    SerialPortEditor_Load(*state);
    // Port, baud rate, mode and the rate of the first pair: one field of each sort.
    for (int field : {0, 2, 6, 8}) {
        EXPECT_EQ(SerialStep(field, 'x'), kEditNothing);
        const SerialPortEditor& e = editorValues.serial;
        EXPECT_EQ(e.port, 0) << field;
        EXPECT_EQ(e.baudIndex, 2) << field;
        EXPECT_EQ(e.modeIndex, 5) << field;
        EXPECT_EQ(PairsOf(e.pairs), (Pairs{{1, 1}})) << field;
    }
}

TEST_F(SerialPortEditorTest, ModeStepClearsThePairs) {
    SetPort(0, {"NMEA OUT ", "RS232", "115200", "8", "1", "N", "", "Y", "GGA-  1;RMC-  2;"});
    // Without the sensor on COM3, the step up from NMEA OUT would pass over INS OUT and stop at
    // ISA100C.
    SetSerialModes("NMEA OUT ", "", "   uIMU  ");
    SerialPortEditor_Load(*state);
    ASSERT_EQ(PairsOf(editorValues.serial.pairs), (Pairs{{1, 1}, {8, 2}}));
    SerialStep(6, 'u');
    EXPECT_STREQ(SerialPortEditor_ModeText(), " INS OUT ");
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), Pairs{});
}

TEST_F(SerialPortEditorTest, PairFieldsStepMessageThenRate) {
    SetPort(0, {"NMEA OUT "});
    SerialPortEditor_Load(*state);
    // Pair k, counted from 0, has its message at field 7 + 2k and its rate at 8 + 2k, so the fifth
    // pair is at 15 and 16. The step sets the message to 1, and the constraints then fill in rate
    // 1 for it.
    SerialStep(7 + 2 * 4, 'u'); // message of pair 5: "---" -> "GGA", rate follows
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), (Pairs{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}}));
    SerialStep(8 + 2 * 4, 'r'); // its rate
    EXPECT_EQ(PairsOf(editorValues.serial.pairs), (Pairs{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}}));
    // The constraints run after the step and take the rate away again, because the pair has no
    // message. The checks below show this: once a message is there, the rate is the first one, 1,
    // and not what this step had reached.
    SerialStep(24, 'u'); // rate of the last pair: no message, so no rate
    // Steps down from 0 and wraps to the last message, index 10.
    SerialStep(23, 'd'); // message of the last pair: "ZDA"
    EXPECT_EQ(editorValues.serial.pairs[8].message, 10);
    EXPECT_EQ(editorValues.serial.pairs[8].rate, 1);
}

TEST_F(SerialPortEditorTest, PortStepLoadsTheNewPortAndDropsEdits) {
    SetPort(0, {"NMEA OUT ", "RS232", "115200", "8", "1", "N", "", "Y", "GGA-  1;"});
    SetPort(1, {"  NONE   ", "RS422", "  9600", "7", "2", "E", "", "N", ""});
    SetPort(2, {" CMR IN  ", "RS232", " 38400", "8", "1", "O", "", "Y", ""});
    SerialPortEditor_Load(*state);
    // Takes the baud rate of COM1 from 115200 to 230400. The step to COM2 loads the settings of
    // that port over it.
    SerialStep(2, 'u'); // an edit that the port change discards
    SerialStep(0, 'u');
    // Refers to the global editor, so it shows the new values after the further steps below
    // without being fetched again.
    const SerialPortEditor& e = editorValues.serial;
    EXPECT_EQ(e.port, 1);
    EXPECT_EQ(e.modeIndex, 1);
    EXPECT_EQ(e.standardIndex, 0);
    EXPECT_EQ(e.baudIndex, 6);
    EXPECT_EQ(e.portFlag, 'N');
    SerialStep(0, 'd');
    // Wraps down from port 0 to port 2.
    SerialStep(0, 'l'); // COM1 -> COM3
    EXPECT_EQ(e.port, 2);
    EXPECT_EQ(e.modeIndex, 2);
    EXPECT_EQ(e.baudIndex, 4);
}

TEST_F(SerialPortEditorTest, PortStepLoadsWithTheDirectionOfItsKey) {
    // No sensor port: a loaded INS OUT is passed over like a stepped one.
    SetSerialModes("", " INS OUT ", "");
    // Moves from COM1 to COM2 and loads it as an upward step, so the reported INS OUT, index 6,
    // moves on to 7.
    SerialStep(0, 'u');
    EXPECT_STREQ(SerialPortEditor_ModeText(), " ISA100C ");
    SerialStep(0, 'r');
    // Comes back to COM2 from COM3 as a downward step; the same report now ends at index 5.
    SerialStep(0, 'l');
    EXPECT_EQ(editorValues.serial.port, 1);
    EXPECT_STREQ(SerialPortEditor_ModeText(), "NMEA OUT ");
}

TEST_F(SerialPortEditorTest, SensorOnCom1RefusesSensorModesOnCom2) {
    SetSerialModes(" ISA100C ", " INS OUT ", "");
    editorValues.serial.port = 1;
    SerialPortEditor_Load(*state);
    // INS OUT can be loaded on COM2 because COM1 reports a sensor.
    ASSERT_STREQ(SerialPortEditor_ModeText(), " INS OUT ");
    // The step leads to ISA100C, index 7, which a second port may not take while COM1 has a
    // sensor. On the way up the refused mode becomes CONFIG.
    SerialStep(6, 'u');
    EXPECT_STREQ(SerialPortEditor_ModeText(), " CONFIG  ");
}

TEST_F(SerialPortEditorTest, WithoutSensorsInsOutIsPassedOver) {
    SetSerialModes("NMEA OUT ", "", "");
    SerialPortEditor_Load(*state);
    // From 5 to 6, which is passed over without a sensor port, and so on to 7.
    SerialStep(6, 'u');
    EXPECT_STREQ(SerialPortEditor_ModeText(), " ISA100C ");
    // From 7 to 6, passed over again, and so on to 5.
    SerialStep(6, 'd');
    EXPECT_STREQ(SerialPortEditor_ModeText(), "NMEA OUT ");
}

TEST_F(SerialPortEditorTest, WithoutInsNothingAboveNmeaOut) {
    state->insSpanFlag = 0;
    SetSerialModes("NMEA OUT ", "", "");
    SerialPortEditor_Load(*state);
    // INS OUT is refused without an INS, and going up leads to CONFIG.
    SerialStep(6, 'u');
    EXPECT_STREQ(SerialPortEditor_ModeText(), " CONFIG  ");
    // CONFIG stepped down wraps to the last mode, index 8, which the constraints bring down to
    // NMEA OUT.
    SerialStep(6, 'd');
    EXPECT_STREQ(SerialPortEditor_ModeText(), "NMEA OUT ");
}

TEST_F(SerialPortEditorTest, CommitSendsTheEditedPort) {
    SetPort(1, {"NMEA OUT ", "RS232", "115200", "8", "1", "N", "", "N", "GGA-  1;GSV-  5;"});
    editorValues.serial.port = 1;
    SerialPortEditor_Load(*state);
    SerialStep(2, 'u');  // 230400
    SerialStep(4, 'u');  // E
    // Field 12 is 8 + 2 * 2, the rate of the third pair. It has to be stepped before the message
    // for the constraints to clear it, and the message chosen next then starts at the first rate.
    SerialStep(12, 'u'); // rate of pair 3 ("---") stays empty
    SerialStep(11, 'u'); // message of pair 3: GGA
    CommandSends sends;
    ASSERT_EQ(SerialPortEditor_BuildCommit(*state, &sends), 0);
    // COM2 is editor port 1 and number 2 in the command. The flag 'N' was reported and is sent
    // back unchanged.
    EXPECT_EQ(Texts(sends),
              std::vector<std::string>{
                  "@serialcom,2,NMEA OUT ,RS232,230400,8,E,1,,N,GGA-  1;GSV-  5;GGA-  1;\n"});
}

TEST_F(SerialPortEditorTest, CommitKeepsTheRoleTheValuesWereLoadedFor) {
    SetSerialModes("   uIMU  ", "", "");
    SerialPortEditor_Load(*state);
    // A base station's serial list ends at index 4, so index 8 would have no text in it. The
    // commit has to use the role kept from the load.
    state->rtkMode = 0; // base mode reported while the screen is open
    CommandSends sends;
    ASSERT_EQ(SerialPortEditor_BuildCommit(*state, &sends), 0);
    // Apart from the mode nothing was reported, so the rest are the values that empty settings
    // load as: RS232, 460800, 8, O and 1. The flag loaded as '\0' is sent as Y.
    EXPECT_EQ(Texts(sends),
              std::vector<std::string>{"@serialcom,1,   uIMU  ,RS232,460800,8,O,1,,Y,\n"});
}

// ---------------------------------------------------------------------------
// Network port screen
// ---------------------------------------------------------------------------

using NetworkPortEditorTest = PortEditorTest;

TEST_F(NetworkPortEditorTest, LoadsTheSelectedPort) {
    // Reported settings and the remote text they load as. Octets are padded to three digits and
    // the port to five, so each digit field keeps a fixed place in the text. An empty report gives
    // all zeros and UDP.
    struct {
        const char* protocol;
        const char* port;
        const char* address;
        int protocolIndex;
        const char* remote;
    } cases[] = {
        {"TCP", "5017", "10.1.2.3", 0, "010.001.002.003:05017"},
        {"UDP", "80", "192.168.7.40", 1, "192.168.007.040:00080"},
        {"", "", "", 1, "000.000.000.000:00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Network port 2 of the editor is entry 5 of the port table, as the network ports start at
        // entry 3.
        SetPort(5, {"NMEA OUT", c.protocol, c.port, c.address, "", "", "", "", "GGA-  1;"});
        editorValues.networkPort.port = 2;
        navigation.focusIndex[kConfigNetworkPorts] = 25;
        NetworkPortEditor_Load(*state);
        const NetworkPortEditor& e = editorValues.networkPort;
        EXPECT_EQ(navigation.focusIndex[kConfigNetworkPorts], 0);
        EXPECT_EQ(e.modeIndex, 2);
        EXPECT_EQ(e.protocolIndex, c.protocolIndex);
        EXPECT_EQ(NetworkPortEditor_IsTcp(), c.protocolIndex == 0);
        EXPECT_STREQ(e.remote, c.remote);
        EXPECT_EQ(PairsOf(e.pairs), (Pairs{{1, 1}}));
    }
}

TEST_F(NetworkPortEditorTest, DigitFieldsStepLeftToRight) {
    // The dots and the colon are no fields. Field 7 is the sixth address digit, the last of "001",
    // and the colon lies between fields 13 and 14.
    struct {
        int field;
        char key;
        const char* after;
    } cases[] = {
        {2, 'u', "110.001.002.003:05017"},  // first address digit
        {13, 'u', "010.001.002.004:05017"}, // last address digit
        {7, 'd', "010.000.002.003:05017"},  // units of the second octet
        {14, 'u', "010.001.002.003:15017"}, // first port digit
        {18, 'd', "010.001.002.003:05016"}, // last port digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Writing the port and loading it in each round undoes the step before it. UDP is needed,
        // since the digits are passed over with TCP.
        SetPort(3, {"NMEA OUT", "UDP", "5017", "10.1.2.3"});
        NetworkPortEditor_Load(*state);
        EXPECT_EQ(NetworkStep(c.field, c.key), kEditValueChanged);
        EXPECT_STREQ(editorValues.networkPort.remote, c.after);
        // Up and down change the digit and leave the focus on it.
        EXPECT_EQ(navigation.focusIndex[kConfigNetworkPorts], c.field);
    }
}

TEST_F(NetworkPortEditorTest, LeftRightOnDigitsMoveTheFocus) {
    SetPort(3, {"NMEA OUT", "UDP", "5017", "10.1.2.3"});
    NetworkPortEditor_Load(*state);
    const char* remote = "010.001.002.003:05017";
    struct {
        int field;
        char key;
        int focus;
    } cases[] = {{13, 'r', 14}, {14, 'l', 13}, {2, 'l', 1}, {18, 'r', 19}};
    // The four cases share one load, because none of them changes a value. They cross from the
    // address to the port digits and back, and leave the digits at both ends, to the protocol at 1
    // and the mode at 19.
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkStep(c.field, c.key), kEditFocusMoved);
        EXPECT_EQ(navigation.focusIndex[kConfigNetworkPorts], c.focus) << c.field << c.key;
        EXPECT_STREQ(editorValues.networkPort.remote, remote);
    }
}

TEST_F(NetworkPortEditorTest, TcpPassesOverTheRemoteDigits) {
    SetPort(3, {"NMEA OUT", "TCP", "5017", "10.1.2.3"});
    NetworkPortEditor_Load(*state);
    ASSERT_TRUE(NetworkPortEditor_IsTcp());
    // With TCP fields 2 to 18 are left out, so 1 and 19 are neighbours.
    EXPECT_EQ(NetworkPortEditor_MoveFocus(1, 'r'), 19);
    EXPECT_EQ(NetworkPortEditor_MoveFocus(19, 'l'), 1);
    EXPECT_EQ(NetworkPortEditor_MoveFocus(0, 'd'), 1);
    EXPECT_EQ(NetworkPortEditor_MoveFocus(20, 'u'), 1);
    // a stray focus on a digit leaves the digits at once
    EXPECT_EQ(NetworkStep(13, 'r'), kEditFocusMoved);
    // From a digit the focus goes back to the protocol, also with the right key.
    EXPECT_EQ(navigation.focusIndex[kConfigNetworkPorts], 1);

    NetworkStep(1, 'l'); // protocol toggles with any arrow
    ASSERT_FALSE(NetworkPortEditor_IsTcp());
    // After the change to UDP the same moves stop at the first and the last digit.
    EXPECT_EQ(NetworkPortEditor_MoveFocus(1, 'r'), 2);
    EXPECT_EQ(NetworkPortEditor_MoveFocus(19, 'l'), 18);
}

TEST_F(NetworkPortEditorTest, ModeStepsWrapPerRoleAndClearPairs) {
    // A sensor on a serial port is what allows INS OUT on the network ports; without it the load
    // would not keep the mode.
    SetSerialModes("", "   uIMU  ", "");
    SetPort(3, {" INS OUT", "TCP", "", "", "", "", "", "", "HVE-NEW;"});
    NetworkPortEditor_Load(*state);
    ASSERT_EQ(PairsOf(editorValues.networkPort.pairs), (Pairs{{1, 1}}));
    // A rover's network modes run from 0 to 3, so INS OUT stepped up wraps to CONFIG.
    NetworkStep(19, 'u');
    EXPECT_STREQ(NetworkPortEditor_ModeText(), " CONFIG ");
    NetworkStep(19, 'd');
    EXPECT_STREQ(NetworkPortEditor_ModeText(), " INS OUT");
    // Coming back to the loaded mode does not bring back its pairs.
    EXPECT_EQ(PairsOf(editorValues.networkPort.pairs), Pairs{});

    state->rtkMode = 0;
    state->insSpanFlag = 0;
    // The port still reports " INS OUT", which a base station does not have, so it loads as
    // CONFIG. The next step down wraps to index 4, QUIX OUT; the missing INS does not limit a base
    // station's outputs.
    NetworkPortEditor_Load(*state);
    NetworkStep(19, 'd');
    EXPECT_STREQ(NetworkPortEditor_ModeText(), " QUIX OUT ");
    NetworkStep(19, 'r');
    EXPECT_STREQ(NetworkPortEditor_ModeText(), "  CONFIG  ");
}

TEST_F(NetworkPortEditorTest, PortStepLoadsTheNewPort) {
    SetPort(3, {"NMEA OUT", "TCP", "5017", "10.1.2.3", "", "", "", "", "GGA-  1;"});
    SetPort(5, {"  NONE  ", "UDP", "80", "172.20.0.9"});
    NetworkPortEditor_Load(*state);
    // Port 0 stepped down wraps to port 2, table entry 5. Its message list is empty, so the GGA
    // pair of the first port must not be carried over.
    NetworkStep(0, 'd'); // ICOM1 -> ICOM3
    const NetworkPortEditor& e = editorValues.networkPort;
    EXPECT_EQ(e.port, 2);
    EXPECT_EQ(e.modeIndex, 1);
    EXPECT_EQ(e.protocolIndex, 1);
    EXPECT_STREQ(e.remote, "172.020.000.009:00080");
    EXPECT_EQ(PairsOf(e.pairs), Pairs{});
}

TEST_F(NetworkPortEditorTest, CommitSendsTheEditedPort) {
    SetPort(5, {"NMEA OUT", "UDP", "5017", "10.1.2.3", "", "", "", "", "GGA-  1;"});
    editorValues.networkPort.port = 2;
    NetworkPortEditor_Load(*state);
    // Field 18 is the last port digit, which takes 05017 to 05018.
    NetworkStep(18, 'u');
    NetworkStep(21, 'u'); // rate of pair 1: "  2"
    CommandSends sends;
    ASSERT_EQ(NetworkPortEditor_BuildCommit(*state, &sends), 0);
    EXPECT_EQ(Texts(sends),
              std::vector<std::string>{"@ethcom,3,NMEA OUT,UDP,010.001.002.003:05018,GGA-  2;\n"});

    state->rtkMode = 0;
    SetPort(3, {"RTCMV3 OUT", "TCP", "2101", "10.0.0.1"});
    editorValues.networkPort.port = 0;
    // The new role takes effect with this load, since the commit uses the role the values were
    // loaded for.
    NetworkPortEditor_Load(*state);
    // `sends` still holds the first command. The check below expects one text, so building a
    // commit has to start afresh and not append.
    ASSERT_EQ(NetworkPortEditor_BuildCommit(*state, &sends), 0);
    EXPECT_EQ(Texts(sends),
              std::vector<std::string>{"@ethcom,1,RTCMV3 OUT,TCP,010.000.000.001:02101,\n"});
}

TEST_F(NetworkPortEditorTest, OutputsMessagesOnlyForARoversOutputModes) {
    // Needed for the INS OUT round, as that mode is not kept without a sensor port.
    SetSerialModes("", "", "   uIMU  ");
    for (const char* mode : {"NMEA OUT", " INS OUT"}) {
        SetPort(3, {mode});
        NetworkPortEditor_Load(*state);
        EXPECT_TRUE(NetworkPortEditor_OutputsMessages(*state)) << mode;
    }
    SetPort(3, {"  NONE  "});
    NetworkPortEditor_Load(*state);
    EXPECT_FALSE(NetworkPortEditor_OutputsMessages(*state));
}

// Every message list the editors can send comes back from the service
// whole: nine pairs of the longest texts of each list, stored by "@serialcom"
// and "@ethcom", parse back into the same pairs.
using PortMessageListRoundTrip = LiveStateTest;

// The pairs go through Command_MessageList into a command, through the dispatcher into the port
// table and through PortEditor_ParseMessageList back into pairs. A list cut anywhere on this way
// fails the comparison.
TEST_F(PortMessageListRoundTrip, TheLongestListsAreStoredWholeAndParseBack) {
    struct Kind {
        const char* modeText;
        const ValueList& messages;
        const ValueList& rates;
    };
    // Starts at 1 because entry 0 means "none" and is not a text to send. Of several texts of the
    // same length the first one is taken.
    auto longest = [](const ValueList& list) {
        int at = 1;
        for (int i = 1; i < list.count; ++i)
            if (std::strlen(list.entries[i]) > std::strlen(list.entries[at])) at = i;
        return at;
    };
    for (const Kind& kind : {Kind{"NMEA OUT ", kNmeaMessageList, kNmeaRateList},
                             Kind{" INS OUT ", kInsMessageList, kInsRateList}}) {
        SCOPED_TRACE(kind.modeText);
        // The longest message and rate first, then the others in turn.
        PortMessagePair pairs[kPortMessagePairCount];
        for (int i = 0; i < kPortMessagePairCount; ++i) {
            // 1 + i % (count - 1) goes through the indexes from 1 on and wraps without giving 0.
            // With the four INS messages, i = 4 gives 1 again.
            pairs[i].message = i == 0 ? longest(kind.messages) : 1 + i % (kind.messages.count - 1);
            // The rates are picked without regard to the message, so NEW may stand beside a
            // message other than HVE. That does no harm here, as neither building the list nor
            // parsing it applies the constraints.
            pairs[i].rate = i == 0 ? longest(kind.rates) : 1 + i % (kind.rates.count - 1);
        }
        char list[256];
        const int length = Command_MessageList(kind.modeText, pairs, list, sizeof list);
        ASSERT_GT(length, 0);
        // The 2 is for the '-' and the ';' of a pair: "GGA-  1;" has 3 + 3 + 2 = 8 characters, and
        // nine such pairs take 72.
        const size_t widest = std::strlen(kind.messages.entries[longest(kind.messages)]) +
                              std::strlen(kind.rates.entries[longest(kind.rates)]) + 2;
        // Has to be strictly less, because the stored list also needs its terminating zero.
        EXPECT_LT(widest * kPortMessagePairCount, sizeof(PortEntry::messageList));

        // Ends in "\r\n" where the network line below ends in "\n". Neither ending may get into
        // the stored list, which is compared with the bare text.
        Dispatch(std::string("@serialcom,3,") + kind.modeText + ",RS232,115200,8,N,1,0,Y," + list +
                 "\r\n");
        Dispatch(std::string("@ethcom,2,") + kind.modeText + ",UDP,10.0.0.1:5000," + list + "\n");
        // Port numbers in the commands count from 1 within their kind: serial port 3 is entry 2,
        // and network port 2 is entry 4, behind the three serial ones.
        for (const PortEntry* port : {&liveState.portTable[2], &liveState.portTable[4]}) {
            EXPECT_STREQ(port->messageList, list);
            PortMessagePair parsed[kPortMessagePairCount];
            PortEditor_ParseMessageList(port->messageList, kind.modeText, parsed);
            EXPECT_EQ(PairsOf(parsed), PairsOf(pairs));
        }
    }
}

} // namespace
