/*
 * Builds the text commands that carry settings to the status service, checking values on the way.
 * Each builder clears the caller's CommandSends, turns list indexes into words, appends formatted
 * texts and returns 0, or -1 with the count back at 0. Command_MessageList is a helper that writes
 * into a plain buffer for the two port commands. Sending is a separate step: CommandSends_Send
 * hands over the texts in order, so a command that failed to build sends nothing.
 */
#include "CommandLines.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CommandValueLists.h"
#include "StatusLink.h"

namespace {

// Frequencies are counted in steps of 0.0001 MHz, so the bases and the edited digits add as
// integers; digits up to 999999 reach 99.9999 MHz above a base.
constexpr int kLbandBaseTenThousandths = 15000000; // 1500 MHz
constexpr int kUhfBaseTenThousandths = 4000000;    // 400 MHz
constexpr int kFrequencyDigitsMax = 999999;
constexpr int kMenuEntryMax = 12;
constexpr int kPortNumberMax = 3; // ports are numbered 1..3 on the wire

void Clear(CommandSends* out) {
    out->count = 0;
}

// Appends one send; on overflow the whole command is dropped so that no
// truncated line reaches the service.
__attribute__((format(printf, 2, 3))) bool Add(CommandSends* out, const char* format, ...) {
    if (out->count >= kCommandMaxSends) return false;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(out->texts[out->count], kCommandTextCapacity, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needs, so a result equal to the capacity already
    // means a cut, as the terminator needs a byte. The slot isn't counted then.
    if (length < 0 || static_cast<size_t>(length) >= kCommandTextCapacity) return false;
    ++out->count;
    return true;
}

int Fail(CommandSends* out) {
    // Drops the sends already added, so a command of several texts is built whole or not at all.
    out->count = 0;
    return -1;
}

// Length of an address text without its ":port" suffix.
int AddressLength(const char* text) {
    // Without a colon this is the whole length, so a plain address stays uncut. The result is an
    // int because the %.*s precision must be one.
    return static_cast<int>(std::strcspn(text, ":"));
}

} // namespace

int Command_AppVersion(CommandSends* out) {
    Clear(out);
    return Add(out, "@appversion,v0.00#u\n") ? 0 : Fail(out);
}

int Command_CurrentScreen(int menuEntry, CommandSends* out) {
    Clear(out);
    if (menuEntry < 0 || menuEntry > kMenuEntryMax) return Fail(out);
    return Add(out, "@current_screen,%d\n", menuEntry) ? 0 : Fail(out);
}

int Command_Position(const PositionCommand& values, CommandSends* out) {
    Clear(out);
    int formatIndex = values.formatIndex;
    // With the MSK source the caller's format index is ignored, even if it is out of range.
    if (values.sourceIndex == kCorrectionSourceMsk) formatIndex = kCorrectionFormatRtcmV2;
    const char* source = ValueList_Text(kCorrectionSourceList, values.sourceIndex);
    const char* format = ValueList_Text(kCorrectionFormatList, formatIndex);
    if (!source || !format || !values.casterAddress) return Fail(out);
    if (!Add(out, "@correction,%s,%s\n", source, format)) return Fail(out);
    if (!Add(out, "@ntrip_ip,%s,%d\n", values.casterAddress, values.mountPointIndex))
        return Fail(out);
    return 0;
}

int Command_HeadingOffset(double offset, CommandSends* out) {
    Clear(out);
    // Sign, zero padding and two decimals fill seven characters: 5.5 becomes +005.50.
    return Add(out, "@headingoffset,%+07.2f\n", offset) ? 0 : Fail(out);
}

int Command_InsSpan(const double (&offsets)[12], CommandSends* out) {
    Clear(out);
    char line[kCommandTextCapacity];
    size_t used = static_cast<size_t>(std::snprintf(line, sizeof line, "@span"));
    for (double value : offsets) {
        int n = std::snprintf(line + used, sizeof line - used, ",%+08.3f", value);
        // Keeps used below the buffer size, so the remaining space passed to the next snprintf
        // can't wrap round.
        if (n < 0 || used + static_cast<size_t>(n) >= sizeof line) return Fail(out);
        used += static_cast<size_t>(n);
    }
    return Add(out, "%s\n", line) ? 0 : Fail(out);
}

int Command_Gnss(int ppsModeIndex, double elevationMaskDegrees, CommandSends* out) {
    Clear(out);
    const char* pps = ValueList_Text(kPpsModeList, ppsModeIndex);
    if (!pps) return Fail(out);
    if (!Add(out, "@ppsconfig,%s\n", pps)) return Fail(out);
    if (!Add(out, "@trackstat,,,,,%f\n", elevationMaskDegrees)) return Fail(out);
    return 0;
}

int Command_Lband(bool manual, int baudIndex, int frequencyDigits, CommandSends* out) {
    Clear(out);
    // Automatic mode returns before the baud and frequency checks, so the other two arguments
    // don't matter.
    if (!manual) return Add(out, "@lbandmode,AUTO\n") ? 0 : Fail(out);
    const char* baud = ValueList_Text(kLbandBaudList, baudIndex);
    if (!baud || frequencyDigits < 0 || frequencyDigits > kFrequencyDigitsMax) return Fail(out);
    // Digits 250000 give 15250000 / 10000 = 1525 MHz, which %f prints as 1525.000000.
    double mhz = (kLbandBaseTenThousandths + frequencyDigits) / 10000.0;
    return Add(out, "@lbandmode,MANUAL\n@lbandmanual,%f,%s\n", mhz, baud) ? 0 : Fail(out);
}

int Command_Msk(bool manual, int frequencyTenthsKhz, CommandSends* out) {
    Clear(out);
    const char* mode = ValueList_Text(kMskModeList, manual ? 1 : 0);
    // The value arrives in tenths: 2875 is sent as 287.500000.
    return Add(out, "@mskconfig,,%f,,%s\n", frequencyTenthsKhz / 10.0, mode) ? 0 : Fail(out);
}

int Command_Uhf(int modeIndex, int frequencyDigits, int compatIndex, CommandSends* out) {
    Clear(out);
    const char* mode = ValueList_Text(kUhfModeList, modeIndex);
    if (!mode || frequencyDigits < 0 || frequencyDigits > kFrequencyDigitsMax) return Fail(out);
    double mhz = (kUhfBaseTenThousandths + frequencyDigits) / 10000.0;
    return Add(out, "@uhfconfig,%s,%f,%d\n", mode, mhz, compatIndex) ? 0 : Fail(out);
}

// Builds the message tail of a port line and returns its length, or -1 on a bad index or lack of
// room, when out may hold a partial text. The mode's text, not its index, selects the lists. Pairs
// with both indexes 0 add nothing; if all are so, the result is an empty text and 0, which isn't a
// failure.
int Command_MessageList(const char* modeText, const PortMessagePair (&pairs)[kPortMessagePairCount],
                        char* out, size_t size) {
    if (!modeText || !out || size == 0) return -1;
    bool nmea = std::strstr(modeText, "NMEA") != nullptr;
    const ValueList& messages = nmea ? kNmeaMessageList : kInsMessageList;
    const ValueList& rates = nmea ? kNmeaRateList : kInsRateList;
    size_t used = 0;
    out[0] = '\0';
    for (const PortMessagePair& pair : pairs) {
        const char* message = ValueList_Text(messages, pair.message);
        const char* rate = ValueList_Text(rates, pair.rate);
        if (!message || !rate) return -1;
        // Index 0 stands for "---" and contributes nothing.
        int n = 0;
        if (pair.message > 0) n = std::snprintf(out + used, size - used, "%s-", message);
        // This check keeps used below size, so size - used is at least 1 at the next snprintf.
        if (n < 0 || used + static_cast<size_t>(n) >= size) return -1;
        used += static_cast<size_t>(n);
        n = 0;
        if (pair.rate > 0) n = std::snprintf(out + used, size - used, "%s;", rate);
        if (n < 0 || used + static_cast<size_t>(n) >= size) return -1;
        used += static_cast<size_t>(n);
    }
    return static_cast<int>(used);
}

int Command_SerialPort(const SerialPortCommand& values, CommandSends* out) {
    Clear(out);
    // The mode list depends on rtkMode, so modeIndex must be read together with it.
    const char* mode = ValueList_Text(ValueList_SerialModes(values.rtkMode), values.modeIndex);
    const char* standard = ValueList_Text(kElectricalStandardList, values.standardIndex);
    const char* baud = ValueList_Text(kBaudList, values.baudIndex);
    const char* dataBits = ValueList_Text(kDataBitsList, values.dataBitsIndex);
    const char* parity = ValueList_Text(kParityList, values.parityIndex);
    const char* stopBits = ValueList_Text(kStopBitsList, values.stopBitsIndex);
    const char* flag = ValueList_Text(kPortFlagList, values.portFlagIndex);
    if (!mode || !standard || !baud || !dataBits || !parity || !stopBits || !flag) return Fail(out);
    if (values.port < 1 || values.port > kPortNumberMax) return Fail(out);
    char tail[kCommandTextCapacity];
    // The tail may fit its own buffer and still make the full line too long; Add then rejects the
    // line.
    if (Command_MessageList(mode, values.messages, tail, sizeof tail) < 0) return Fail(out);
    bool ok = Add(out, "@serialcom,%d,%s,RS%s,%s,%s,%s,%s,,%s,%s\n", values.port, mode, standard,
                  baud, dataBits, parity, stopBits, flag, tail);
    return ok ? 0 : Fail(out);
}

int Command_NetworkPort(const NetworkPortCommand& values, CommandSends* out) {
    Clear(out);
    const char* mode = ValueList_Text(ValueList_NetworkModes(values.rtkMode), values.modeIndex);
    const char* protocol = ValueList_Text(kNetworkProtocolList, values.protocolIndex);
    if (!mode || !protocol || !values.remoteEnd) return Fail(out);
    if (values.port < 1 || values.port > kPortNumberMax) return Fail(out);
    char tail[kCommandTextCapacity];
    if (Command_MessageList(mode, values.messages, tail, sizeof tail) < 0) return Fail(out);
    bool ok =
        Add(out, "@ethcom,%d,%s,%s,%s,%s\n", values.port, mode, protocol, values.remoteEnd, tail);
    return ok ? 0 : Fail(out);
}

int Command_Network(const NetworkCommand& values, CommandSends* out) {
    Clear(out);
    // With DHCP on, the addresses aren't read and may be null.
    if (values.dhcpOn) return Add(out, "@dhcp,on\n") ? 0 : Fail(out);
    if (!values.address || !values.netmask || !values.gateway) return Fail(out);
    if (!Add(out, "@dhcp,off\n@ethernet,%.*s\n", AddressLength(values.address), values.address))
        return Fail(out);
    if (!Add(out, "@gateway,%.*s\n", AddressLength(values.gateway), values.gateway))
        return Fail(out);
    if (!Add(out, "@netmask,%.*s\n", AddressLength(values.netmask), values.netmask))
        return Fail(out);
    return 0;
}

int Command_BrightnessDuty(int percent) {
    // Scales 0..100 percent to 0..128: 50 gives 64. Results below 10 become 1, so 7 percent (8.96,
    // rounded to 9) gives 1 while 8 percent (10.24, rounded to 10) gives 10.
    int duty = static_cast<int>(std::lround(percent / 100.0 * 128));
    return duty < 10 ? 1 : duty;
}

int Command_System(const SystemCommand& values, CommandSends* out) {
    Clear(out);
    const char* antenna = values.antenna1 && values.antenna2 ? "RF1-RF2"
                          : values.antenna1                  ? "RF1"
                          : values.antenna2                  ? "RF2"
                                                             : "";
    // The chain stops at the first Add that fails. For the two optional commands, !flag || Add
    // makes a flag that is off count as success, so a full command takes six to eight slots, with
    // @rtkmode last.
    bool ok = Add(out, "@wifistat,,%s\n", values.wifiOn ? "ON" : "OFF") &&
              Add(out, "@gsmstat,%s\n", values.gsmOn ? "ON" : "OFF") &&
              Add(out, "@antenna,%s\n", antenna) &&
              Add(out, "@brightness,%d\n", Command_BrightnessDuty(values.brightnessPercent)) &&
              Add(out, "@logstat,%s\n", values.loggingOn ? "ENABLED" : "DISABLED") &&
              (!values.factoryReset || Add(out, "@freset\n")) &&
              (!values.deleteLogs || Add(out, "@deletelogs\n")) &&
              Add(out, "@rtkmode,%d\n", values.rover ? 1 : 0);
    return ok ? 0 : Fail(out);
}

int Command_BaseStation(const BaseStationCommand& values, CommandSends* out) {
    Clear(out);
    if (!values.rtkText1 || !values.rtkText2) return Fail(out);
    // The number formats are those of BaseStationEditor_Load, so a value goes out with the same
    // digits as the edited text.
    bool ok = Add(out, "@rtkbase,%s,%s,%+011.7f,%+012.7f,%+09.3f\n", values.rtkText1,
                  values.rtkText2, values.latitude, values.longitude, values.height);
    return ok ? 0 : Fail(out);
}

void CommandSends_Send(const CommandSends& sends) {
    for (int i = 0; i < sends.count; ++i)
        StatusLink_Send(sends.texts[i]);
}
