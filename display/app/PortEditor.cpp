/*
 * Translates reported port texts into list indices, steps those indices, and enforces the rules
 * that tie mode, messages and rates together. It keeps no state: callers pass the mode and the
 * pairs by pointer or reference, and the facts about INS, sensors and output rate come from
 * DisplayState. Index 0 stands for nothing chosen in messages and rates, and for an unrecognised
 * text in modes. The constraints settle the mode first, because its text selects the lists by
 * which the pairs are then judged.
 */
#include "PortEditor.h"

#include <cstdlib>
#include <cstring>

static_assert(kPortMessagePairCount == kPortMessageListPairs,
              "the state record keeps every pair the editors send");

namespace {

// These are positions in the mode lists and must match them; PortEditor_SerialModeIndex likewise
// yields 5 for NMEA and 6 for INS OUT.
constexpr int kSerialModeNmeaOut = 5;
constexpr int kSerialModeInsOut = 6;
constexpr int kNetworkModeNmeaOut = 2;
constexpr int kRateFirst = 1;  // "  1" for NMEA, "NEW" for INS
constexpr int kRateSecond = 2; // "  2" for NMEA, "  1" for INS
constexpr int kRateAbove20Hz = 5;
constexpr int kMaxOutputRate20Hz = 20;

// A null text counts as not containing the part, so the lookups below accept one.
bool Contains(const char* text, const char* part) {
    return text && std::strstr(text, part) != nullptr;
}

bool IsNmea(const char* modeText) {
    return Contains(modeText, "NMEA");
}
bool IsInsOut(const char* modeText) {
    return Contains(modeText, "INS OUT");
}

// An index is only meaningful in the list it was looked up in, so parsing, stepping and
// constraining must all be given the text of the same mode.
const ValueList& MessageList(const char* modeText) {
    return IsNmea(modeText) ? kNmeaMessageList : kInsMessageList;
}

const ValueList& RateList(const char* modeText) {
    return IsNmea(modeText) ? kNmeaRateList : kInsRateList;
}

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// [begin, end) without surrounding blanks.
void Trim(const char*& begin, const char*& end) {
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
}

// Only the list entry is trimmed here; the caller must already have trimmed [begin, end).
bool SameText(const char* begin, const char* end, const char* entry) {
    const char* entryEnd = entry + std::strlen(entry);
    Trim(entry, entryEnd);
    size_t length = static_cast<size_t>(end - begin);
    return length == static_cast<size_t>(entryEnd - entry) &&
           std::memcmp(begin, entry, length) == 0;
}

// The search starts at 1 because 0 is the answer for an unknown text.
int LookUpMessage(const ValueList& list, const char* begin, const char* end) {
    Trim(begin, end);
    for (int i = 1; i < list.count; ++i)
        if (SameText(begin, end, list.entries[i])) return i;
    return 0;
}

// Rates are matched by number ("1" finds "  1"); "NEW" by its text.
int LookUpRate(const ValueList& list, const char* begin, const char* end) {
    Trim(begin, end);
    if (begin == end) return 0;
    bool numeric = *begin >= '0' && *begin <= '9';
    // The token is not null-terminated, but strtol stops at the first character that is not a
    // digit, and so at the separator after it.
    long number = numeric ? std::strtol(begin, nullptr, 10) : 0;
    for (int i = 1; i < list.count; ++i) {
        const char* entry = list.entries[i];
        while (IsBlank(*entry))
            ++entry;
        // Numbers are compared only with numeric entries and words only with the others, so "NEW"
        // cannot match as the number 0.
        bool entryNumeric = *entry >= '0' && *entry <= '9';
        if (numeric ? entryNumeric && std::strtol(entry, nullptr, 10) == number
                    : !entryNumeric && SameText(begin, end, entry))
            return i;
    }
    return 0;
}

// The dash parts a message from its rate. Blanks are not separators, since rates are padded: "GGA-
// 1" cuts into "GGA" and "  1".
bool IsSeparator(char c) {
    return c == ',' || c == ';' || c == '-' || c == '\r' || c == '\n';
}

void ClearPairs(PortMessagePair* pairs) {
    for (int i = 0; i < kPortMessagePairCount; ++i)
        pairs[i] = PortMessagePair{0, 0};
}

// Lowers a mode above `limit`: to `limit` when stepping down, else to 0.
void CapMode(int& mode, int limit, bool down) {
    if (mode > limit) mode = down ? limit : 0;
}

// The INS and inertial-sensor interlock on the serial mode.
void ConstrainSerialMode(const DisplayState& state, int serialPort, int& m, bool down) {
    if (state.insSpanFlag == 0) {
        // Without an INS the modes above 5 are closed. Stepping up from 5 gives 6, which falls to
        // 0; stepping down to a higher index lands on 5, so the key still cycles through the
        // allowed modes.
        CapMode(m, kSerialModeNmeaOut, down);
        return;
    }
    const bool imu1 = PortEditor_SerialHasImu(state, 0);
    const bool imu2 = PortEditor_SerialHasImu(state, 1);
    const bool imu3 = PortEditor_SerialHasImu(state, 2);
    bool checkCom1 = false; // the COM1 check applies when COM2 has a sensor
    if (imu1) {
        // Modes above INS OUT are the sensor modes. With a sensor reported on COM1, COM2 may not
        // take one as well.
        if (serialPort == 1) CapMode(m, kSerialModeInsOut, down);
        checkCom1 = imu2;
    } else if (!imu2 && !imu3) {
        // No sensor anywhere: INS OUT is passed over.
        if (m == kSerialModeInsOut) m = down ? kSerialModeNmeaOut : kSerialModeInsOut + 1;
        return;
    } else {
        checkCom1 = imu2;
    }
    if (checkCom1 && serialPort == 0) CapMode(m, kSerialModeInsOut, down);
    if (imu3 && (serialPort == 0 || serialPort == 2) && m > kSerialModeInsOut && down)
        m = kSerialModeInsOut;
}

// Network modes above NMEA OUT in the rover list need an INS, and are
// refused while no serial port carries an inertial sensor.  The base list
// has no INS mode, so its correction outputs are left alone.
void ConstrainNetworkMode(const DisplayState& state, int rtkMode, int& n, bool down) {
    if (rtkMode != 1) return;
    if (state.insSpanFlag == 0) {
        CapMode(n, kNetworkModeNmeaOut, down);
        return;
    }
    bool anyImu = false;
    // One sensor on any of the serial ports is enough to open the INS mode.
    for (int port = 0; port < kSerialPortCount; ++port)
        anyImu = anyImu || PortEditor_SerialHasImu(state, port);
    if (!anyImu) CapMode(n, kNetworkModeNmeaOut, down);
}

// A highest rate of 0 allows no output at all. At 20, rate indices above 5 are reset to 0 unless
// the mode is INS OUT, whose indices belong to another list; a pair that still has a message then
// gets index 1 from MakePairsConsistent.
void ConstrainRates(const DisplayState& state, const char* modeText, PortMessagePair* pairs) {
    if (state.maxOutputRate == 0) {
        ClearPairs(pairs);
    } else if (state.maxOutputRate == kMaxOutputRate20Hz && !IsInsOut(modeText)) {
        for (int i = 0; i < kPortMessagePairCount; ++i)
            if (pairs[i].rate > kRateAbove20Hz) pairs[i].rate = 0;
    }
}

// Leaves each pair either fully set or fully empty: a newly chosen message starts at the first
// rate, and a rate without a message is dropped.
void MakePairsConsistent(PortMessagePair* pairs) {
    for (int i = 0; i < kPortMessagePairCount; ++i) {
        PortMessagePair& pair = pairs[i];
        if (pair.message > 0 && pair.rate == 0) pair.rate = kRateFirst;
        if (pair.message == 0 && pair.rate > 0) pair.rate = 0;
    }
}

// INS output: HVE goes out on every new solution ("NEW"), the others at a
// fixed rate.
void ConstrainInsRates(PortMessagePair* pairs) {
    for (int i = 0; i < kPortMessagePairCount; ++i) {
        PortMessagePair& pair = pairs[i];
        // Index 1 is the only message that may use "NEW", and it may use nothing else, so its rate
        // is overwritten whatever was chosen.
        if (pair.message == 1) {
            pair.rate = kRateFirst;
        } else if (pair.rate == kRateFirst) {
            pair.rate = 0;
        }
        // Message 3 arriving with the default rate 1 from MakePairsConsistent is set to 0 above
        // and raised to 2 here, the first fixed rate.
        if (pair.message > 1 && pair.rate < kRateSecond) pair.rate = kRateSecond;
    }
}

} // namespace

const ValueList& PortEditor_Modes(PortKind kind, int rtkMode) {
    return kind == kPortSerial ? ValueList_SerialModes(rtkMode) : ValueList_NetworkModes(rtkMode);
}

const char* PortEditor_ModeText(PortKind kind, int rtkMode, int modeIndex) {
    const char* text = ValueList_Text(PortEditor_Modes(kind, rtkMode), modeIndex);
    return text ? text : "";
}

bool PortEditor_ModeOutputsMessages(const char* modeText) {
    return Contains(modeText, "NMEA OUT") || IsInsOut(modeText);
}

int PortEditor_SerialModeIndex(const char* reported, int rtkMode) {
    // The key order mirrors the serial mode list from index 1 on: "INS OUT" is key 5 and so index
    // 6. The first key found in the text wins.
    static const char* const kKeys[] = {"NONE", "CMR",     "RTCMV3",  "QUIX",
                                        "NMEA", "INS OUT", "ISA100C", "uIMU"};
    int index = 0;
    for (int i = 0; i < static_cast<int>(sizeof kKeys / sizeof kKeys[0]); ++i) {
        if (Contains(reported, kKeys[i])) {
            index = i + 1;
            break;
        }
    }
    // The role's list may be shorter than the key table; an index beyond its end would have no
    // text, so it becomes 0.
    return index < ValueList_SerialModes(rtkMode).count ? index : 0;
}

// Each role's list has its own order, so a text is found in the role's own
// list; a mode of the other role loads as CONFIG rather than as whatever
// shares its index.
int PortEditor_NetworkModeIndex(const char* reported, int rtkMode) {
    // NONE has the same index in both roles' lists, so it is tested before the role.
    if (Contains(reported, "NONE")) return 1;
    if (rtkMode == 1) {
        if (Contains(reported, "NMEA")) return 2;
        if (Contains(reported, "INS OUT")) return 3;
        return 0;
    }
    if (Contains(reported, "CMR")) return 2;
    if (Contains(reported, "RTCMV3")) return 3;
    if (Contains(reported, "QUIX")) return 4;
    return 0;
}

void PortEditor_ParseMessageList(const char* text, const char* modeText,
                                 PortMessagePair (&pairs)[kPortMessagePairCount]) {
    ClearPairs(pairs);
    if (!text) return;
    const ValueList& messages = MessageList(modeText);
    const ValueList& rates = RateList(modeText);
    int token = 0;
    const char* p = text;
    // Tokens alternate between message and rate. In "GGA-  1;GSV-  5;" tokens 0 and 1 fill pair 0
    // and tokens 2 and 3 fill pair 1. The limit of two tokens per pair keeps token / 2 inside the
    // array when the text is longer.
    while (*p && token < 2 * kPortMessagePairCount) {
        while (*p && IsSeparator(*p))
            ++p;
        const char* begin = p;
        while (*p && !IsSeparator(*p))
            ++p;
        // Only separators were left, as after a closing semicolon.
        if (p == begin) break;
        PortMessagePair& pair = pairs[token / 2];
        if (token % 2 == 0) {
            pair.message = LookUpMessage(messages, begin, p);
        } else {
            pair.rate = LookUpRate(rates, begin, p);
        }
        ++token;
    }
}

// Index 0 is part of the cycle, so a message can be switched off by stepping. The rate is not
// touched here; the constraints applied after the step bring it into line.
void PortEditor_StepMessage(const char* modeText, PortMessagePair& pair, bool up) {
    pair.message = Wrap(pair.message + (up ? 1 : -1), MessageList(modeText).count);
}

void PortEditor_StepRate(const char* modeText, PortMessagePair& pair, bool up) {
    int rate = Wrap(pair.rate + (up ? 1 : -1), RateList(modeText).count);
    // For a message other than index 1, a step up from 0 goes to 2 and a step down from 2 goes to
    // 0.
    if (rate == kRateFirst && pair.message != 1) rate = up ? kRateSecond : 0;
    pair.rate = rate;
}

// Judges by the mode the unit reports, not by the one being edited, so a sensor mode chosen on
// screen does not count until the state shows it.
bool PortEditor_SerialHasImu(const DisplayState& state, int port) {
    if (port < 0 || port >= kSerialPortCount) return false;
    const char* mode = state.portTable[port].settings[0];
    return Contains(mode, "ISA100C") || Contains(mode, "uIMU");
}

void PortEditor_ApplyConstraints(const DisplayState& state, const PortConstraintTarget& target,
                                 bool down) {
    int& mode = *target.modeIndex;
    // Kept to notice when a rule replaces the mode, in which case the pairs must go too.
    const int before = mode;
    if (target.kind == kPortSerial) {
        ConstrainSerialMode(state, target.serialPort, mode, down);
    } else {
        ConstrainNetworkMode(state, target.rtkMode, mode, down);
    }
    // Pairs chosen for one mode mean other messages under another list.
    if (mode != before) ClearPairs(target.pairs);

    // Read only now, since the rules above may have changed the mode.
    const char* modeText = PortEditor_ModeText(target.kind, target.rtkMode, mode);
    // The order matters: the rate limit can zero a rate, the consistency pass then supplies the
    // default 1, and the INS pass turns that default into one its messages may use.
    ConstrainRates(state, modeText, target.pairs);
    MakePairsConsistent(target.pairs);
    if (IsInsOut(modeText)) ConstrainInsRates(target.pairs);
    // Pairs exist only for the rover role in a mode that outputs messages; otherwise none may
    // linger and be committed.
    if (target.rtkMode != 1 || !PortEditor_ModeOutputsMessages(modeText)) ClearPairs(target.pairs);
}
