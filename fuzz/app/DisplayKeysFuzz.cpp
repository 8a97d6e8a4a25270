// The key path: any state record, then any key sequence through the
// application logic (navigation, value editors, port editors, commits),
// with the stand-in service's answers to the commits fed back in.
//
// Input: byte 0 picks the menu entry the keys start from; the bytes up to
// the first NUL are status lines (received in 1024-byte chunks); every byte
// after it is one key: the letters "udlrobh" as themselves, any other byte
// one of them or a key the display only counts as activity (at most 64).
//
// Checks after every key:
// - navigation: saver phase, menu entry, open screen, edit flag and the
//   focus of every screen inside their ranges and focus tables;
// - editors: every list index inside its list, digits 0..9, ranges kept,
//   every text terminated;
// - command lines: one "@keyword,...\n" line of printable characters each,
//   of a keyword the display sends; fixed-width numbers in their form;
// - lines the service answers by reporting the value back go through the
//   inbound path again and must land in the record with the value sent.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "App.h"
#include "DisplayHarness.h"
#include "EditorValues.h"
#include "FocusTables.h"
#include "NavigationState.h"
#include "StateRecordChecks.h"
#include "StatusLineSplitter.h"
#include "StatusLink.h"

namespace {

constexpr char kKeys[] = "udlrobhudlrobhx?";
constexpr size_t kMaxKeys = 64;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void InRange(long value, long low, long high, const char* what) {
    if (value < low || value > high)
        Fail("out of range", std::string(what) + " = " + std::to_string(value));
}

template <size_t N> void Terminated(const char (&text)[N], const char* what) {
    if (!std::memchr(text, '\0', N)) Fail("unterminated editor text", what);
}

void CheckNavigation() {
    const NavigationState& n = navigation;
    InRange(n.saverPhase, -1, 3, "saverPhase");
    InRange(n.statusIndex, 0, kMenuEntryCount - 1, "statusIndex");
    InRange(n.configIndex, -1, kConfigScreenCount - 1, "configIndex");
    InRange(n.editMode, 0, 1, "editMode");
    if (n.editMode && n.configIndex < 0) Fail("edit mode without a screen", "");
    for (int s = 0; s < kConfigScreenCount; ++s)
        InRange(n.focusIndex[s], 0, kFocusTables[s].fieldCount - 1,
                ("focusIndex of screen " + std::to_string(s)).c_str());
}

void CheckPairs(const PortMessagePair (&pairs)[kPortMessagePairCount]) {
    for (const PortMessagePair& p : pairs) {
        InRange(p.message, 0, 10, "message index"); // NMEA list is the longer one
        InRange(p.rate, 0, 9, "rate index");        // INS rates are the longer list
    }
}

// The open screen's editor (an editor holds values only once its screen
// loaded it).
void CheckEditor(int screen) {
    const EditorValues& e = editorValues;
    switch (screen) {
    case kConfigPosition:
        InRange(e.position.sourceIndex, 0, 3, "position.sourceIndex");
        InRange(e.position.formatIndex, 0, 3, "position.formatIndex");
        Terminated(e.position.caster, "position.caster");
        break;
    case kConfigHeading:
        Terminated(e.heading.row, "heading.row");
        break;
    case kConfigIns:
        for (const auto& row : e.ins.rows)
            Terminated(row, "ins.rows");
        break;
    case kConfigGnss:
        InRange(e.gnss.ppsIndex, 0, 2, "gnss.ppsIndex");
        break;
    case kConfigLband:
        InRange(e.lband.manual, 0, 1, "lband.manual");
        InRange(e.lband.baudIndex, 0, 3, "lband.baudIndex");
        for (int d : e.lband.digits)
            InRange(d, 0, 9, "lband digit");
        break;
    case kConfigMsk:
        InRange(e.msk.manual, 0, 1, "msk.manual");
        // The frequency loads as reported, also outside the band; a step
        // wraps it into the band.
        break;
    case kConfigUhf:
        InRange(e.uhf.modeIndex, 0, 0, "uhf.modeIndex");
        InRange(e.uhf.compatIndex, -1, kUhfCompatCapacity - 1, "uhf.compatIndex");
        for (int d : e.uhf.digits)
            InRange(d, 0, 9, "uhf digit");
        break;
    case kConfigSerialPorts:
        InRange(e.serial.port, 0, kSerialPortCount - 1, "serial.port");
        InRange(e.serial.standardIndex, 0, 1, "serial.standardIndex");
        InRange(e.serial.baudIndex, 0, 8, "serial.baudIndex");
        InRange(e.serial.dataBitsIndex, 0, 1, "serial.dataBitsIndex");
        InRange(e.serial.parityIndex, 0, 2, "serial.parityIndex");
        InRange(e.serial.stopBitsIndex, 0, 1, "serial.stopBitsIndex");
        InRange(e.serial.modeIndex, 0, e.serial.rtkMode == 1 ? 8 : 4, "serial.modeIndex");
        CheckPairs(e.serial.pairs);
        break;
    case kConfigNetworkPorts:
        InRange(e.networkPort.port, 0, kNetworkPortCount - 1, "networkPort.port");
        InRange(e.networkPort.protocolIndex, 0, 1, "networkPort.protocolIndex");
        InRange(e.networkPort.modeIndex, 0, e.networkPort.rtkMode == 1 ? 3 : 4,
                "networkPort.modeIndex");
        Terminated(e.networkPort.remote, "networkPort.remote");
        CheckPairs(e.networkPort.pairs);
        break;
    case kConfigNetwork:
        InRange(e.network.dhcp, 0, 1, "network.dhcp");
        Terminated(e.network.address, "network.address");
        Terminated(e.network.netmask, "network.netmask");
        Terminated(e.network.gateway, "network.gateway");
        break;
    case kConfigSystem: {
        const SystemEditor& s = e.system;
        for (int flag : {s.wifi, s.gsm, s.antenna1, s.antenna2, s.logging, s.factoryReset,
                         s.deleteLogs, s.rtkMode})
            InRange(flag, 0, 1, "system flag");
        InRange(s.brightnessPercent, 0, 100, "system.brightnessPercent");
        break;
    }
    case kConfigBaseStation:
        Terminated(e.baseStation.latitude, "baseStation.latitude");
        Terminated(e.baseStation.longitude, "baseStation.longitude");
        Terminated(e.baseStation.height, "baseStation.height");
        break;
    default:
        break;
    }
}

// `form`: 'S' a sign, 'D' a digit, anything else itself.
bool HasForm(const std::string& text, const char* form) {
    if (text.size() != std::strlen(form)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], f = form[i];
        if (f == 'S' ? (c != '+' && c != '-') : f == 'D' ? (c < '0' || c > '9') : c != f)
            return false;
    }
    return true;
}

std::string Field(const std::string& line, int index) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find(',', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    return line.substr(start, line.find(',', start) - start);
}

void ExpectForm(const std::string& line, int field, const char* form) {
    if (!HasForm(Field(line, field), form))
        Fail("field in the wrong form", line + " (field " + std::to_string(field) + ")");
}

void Answer(const std::string& text) {
    DisplayHarness_Receive(text.data(), text.size());
}

void ExpectText(const char* stored, const std::string& sent, const std::string& line) {
    if (sent != stored) Fail("answer stored as something else", line + " -> " + stored);
}

void ExpectNumber(double stored, double sent, const std::string& line) {
    if (!(std::fabs(stored - sent) <= 1e-6 * std::max(1.0, std::fabs(sent))))
        Fail("answer stored as another number", line + " -> " + std::to_string(stored));
}

// One command line: its form, then the service's answer through the inbound
// path where the service reports the value back unchanged.
void CheckCommand(const std::string& line) {
    if (line.size() < 2 || line[0] != '@') Fail("command without its @keyword", line);
    const std::string keyword = line.substr(0, line.find(','));
    // "@rtkbase" repeats two texts as the service reported them, whatever
    // their bytes; everything else the display composes itself.
    size_t composed = 0;
    if (keyword == "@rtkbase")
        for (int i = 0; i < 3 && composed != std::string::npos; ++i)
            composed = line.find(',', composed + 1);
    for (size_t i = composed; i < line.size(); ++i)
        if (line[i] < 0x20 || line[i] > 0x7e) Fail("control or non-ASCII byte in a command", line);
    const std::string value = line.substr(std::min(line.size(), keyword.size() + 1));
    if (keyword == "@headingoffset") {
        ExpectForm(line, 1, "SDDD.DD");
        Answer(line + ",1\n");
        ExpectNumber(liveState.headingOffset, std::strtod(value.c_str(), nullptr), line);
        InRange(liveState.headingOffsetFlag, 1, 1, "headingOffsetFlag after the answer");
    } else if (keyword == "@span") {
        for (int i = 1; i <= kInsOffsetCount; ++i)
            ExpectForm(line, i, "SDDD.DDD");
        if (!Field(line, kInsOffsetCount + 1).empty() ||
            std::count(line.begin(), line.end(), ',') != kInsOffsetCount)
            Fail("@span with other than twelve values", line);
    } else if (keyword == "@rtkbase") {
        ExpectForm(line, 3, "SDD.DDDDDDD");
        ExpectForm(line, 4, "SDDD.DDDDDDD");
        ExpectForm(line, 5, "SDDDD.DDD");
        Answer(line + "\n");
    } else if (keyword == "@ntrip_ip") {
        ExpectForm(line, 1, "DDD.DDD.DDD.DDD:DDDDD");
    } else if (keyword == "@ethernet" || keyword == "@gateway" || keyword == "@netmask") {
        ExpectForm(line, 1, "DDD.DDD.DDD.DDD");
        if (keyword != "@ethernet") Answer(line + "\n");
    } else if (keyword == "@brightness") {
        const long duty = std::strtol(value.c_str(), nullptr, 10);
        InRange(duty, 1, 128, "@brightness duty");
        Answer(line + "\n");
        InRange(liveState.brightness, duty, duty, "brightness after the answer");
    } else if (keyword == "@rtkmode") {
        if (value != "0" && value != "1") Fail("@rtkmode neither 0 nor 1", line);
        Answer(line + "\n");
        InRange(liveState.rtkMode, value[0] - '0', value[0] - '0', "rtkMode after the answer");
    } else if (keyword == "@trackstat") {
        if (line.compare(0, 15, "@trackstat,,,,,") != 0) Fail("@trackstat fields", line);
        const std::string mask = line.substr(15);
        Answer("@trackconf," + mask + "\n");
        ExpectNumber(liveState.elevationMask, std::strtod(mask.c_str(), nullptr), line);
    } else if (keyword == "@wifistat") {
        if (line.compare(0, 11, "@wifistat,,") != 0) Fail("@wifistat fields", line);
        Answer("@wifistat," + line.substr(11) + "\n");
        ExpectText(liveState.wifiStatus, line.substr(11), line);
    } else if (keyword == "@gsmstat" || keyword == "@logstat" || keyword == "@antenna" ||
               keyword == "@lbandmode") {
        Answer(line + "\n");
        const char* stored = keyword == "@gsmstat"   ? liveState.gsmStatus
                             : keyword == "@logstat" ? liveState.logStatus
                             : keyword == "@antenna" ? liveState.antennaStatus
                                                     : liveState.lbandMode;
        ExpectText(stored, value, line);
    } else if (keyword == "@uhfconfig" || keyword == "@ethcom" || keyword == "@ppsconfig") {
        Answer(line + "\n");
    } else if (keyword == "@current_screen") {
        InRange(std::strtol(value.c_str(), nullptr, 10), 0, kMenuEntryCount - 1, "@current_screen");
    } else if (keyword != "@appversion" && keyword != "@correction" && keyword != "@lbandmanual" &&
               keyword != "@mskconfig" && keyword != "@serialcom" && keyword != "@dhcp" &&
               keyword != "@freset" && keyword != "@deletelogs") {
        Fail("a command the display does not send", line);
    }
}

void CheckSent(const std::string& sent) {
    size_t start = 0;
    while (start < sent.size()) {
        const size_t end = sent.find('\n', start);
        if (end == std::string::npos) Fail("command line without its line end", sent.substr(start));
        CheckCommand(sent.substr(start, end - start));
        start = end + 1;
    }
}

void PressKey(char key) {
    const char line[] = {'@', 'i', 'n', 'p', 'u', 't', ',', key, '\n'};
    DisplayHarness_Receive(line, sizeof line);
    App_Logic(&appObject);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DisplayHarness_Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    DisplayHarness_Reset();
    navigation.statusIndex = data[0] % kMenuEntryCount;
    const uint8_t* status = data + 1;
    const uint8_t* end = data + size;
    const uint8_t* keys = std::find(status, end, uint8_t(0));
    for (const uint8_t* at = status; at < keys; at += kReceiveChunkSize)
        DisplayHarness_Receive(reinterpret_cast<const char*>(at),
                               std::min<size_t>(kReceiveChunkSize, size_t(keys - at)));
    DisplayHarness_Receive("\n", 1); // ends a cut last line, so the keys arrive whole
    recordcheck::CheckRecord(liveState);
    App_Logic(&appObject);
    DisplayHarness_TakeSent();

    if (keys < end) ++keys;
    const size_t count = std::min(kMaxKeys, size_t(end - keys));
    for (size_t i = 0; i < count; ++i) {
        const char key = char(keys[i]);
        PressKey(std::strchr("udlrobh", key) && key ? key : kKeys[keys[i] % (sizeof kKeys - 1)]);
        CheckNavigation();
        if (navigation.configIndex >= 0) CheckEditor(navigation.configIndex);
        CheckSent(DisplayHarness_TakeSent());
    }
    recordcheck::CheckRecord(liveState);
    return 0;
}
