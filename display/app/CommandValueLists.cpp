/*
 * Holds the texts behind each choice list as constant arrays and pairs each array with its length
 * as a ValueList. A choice is handled as an index into such a list, so the order of the entries is
 * as much a part of the data as the texts. ValueList_Text turns an index into its text and checks
 * the bounds, while the two mode functions first pick the list that fits the unit's role.
 */
#include "CommandValueLists.h"

namespace {

// N is deduced from the array, so the count follows when an entry is added or removed. The list
// only points at the array, which therefore has to live as long as the list does.
template <int N> constexpr ValueList MakeList(const char* const (&entries)[N]) {
    return ValueList{entries, N};
}

// The order is tied to the header: kCorrectionSourceMsk is 2 and has to keep meaning "MSK  ", just
// as kCorrectionFormatRtcmV2 is 3 for "RTCMV2" in the next list. Inserting an entry before either
// one shifts it away from its constant.
const char* const kCorrectionSources[] = {"UHF  ", "GSM  ", "MSK  ", "NCOM "};
const char* const kCorrectionFormats[] = {"RTCMV3", "CMR   ", "QUIX  ", "RTCMV2"};
const char* const kPpsModes[] = {"POS", "NEG", "OFF"};
const char* const kLbandBauds[] = {"4800", "2400", "1200", " 600"};
const char* const kMskModes[] = {" AUTO ", "MANUAL"};
const char* const kUhfModes[] = {"Rx"};
// Within a list the mode texts are padded to one width, nine characters here and ten for a base.
// The same index means different things by role: 2 is " CMR IN  " here but " CMR OUT  " for a
// base.
const char* const kSerialModesRover[] = {" CONFIG  ", "  NONE   ", " CMR IN  ",
                                         "RTCMV3 IN", " QUIX IN ", "NMEA OUT ",
                                         " INS OUT ", " ISA100C ", "   uIMU  "};
const char* const kSerialModesBase[] = {"  CONFIG  ", "   NONE   ", " CMR OUT  ", "RTCMV3 OUT",
                                        " QUIX OUT "};
const char* const kNetworkModesRover[] = {" CONFIG ", "  NONE  ", "NMEA OUT", " INS OUT"};
const char* const kNetworkModesBase[] = {"  CONFIG  ", "   NONE   ", " CMR OUT  ", "RTCMV3 OUT",
                                         " QUIX OUT "};
const char* const kElectricalStandards[] = {"422", "232"};
const char* const kBauds[] = {"460800", "230400", "115200", " 57600", " 38400",
                              " 19200", "  9600", "  4800", "  2400"};
const char* const kDataBits[] = {"8", "7"};
const char* const kParities[] = {"N", "E", "O"};
const char* const kStopBits[] = {"1", "2"};
const char* const kPortFlags[] = {"Y", "N"};
const char* const kNetworkProtocols[] = {"TCP", "UDP"};
const char* const kNmeaMessages[] = {"---", "GGA", "GLL", "GRS", "GSA", "GST",
                                     "GSV", "HDT", "RMC", "VTG", "ZDA"};
// The NMEA and INS rate lists don't line up, because INS has "NEW" at index 1. Index 3 is "  5"
// here but "  2" among the INS rates, so a rate index has to be read with the list it was chosen
// from.
const char* const kNmeaRates[] = {"---", "  1", "  2", "  5", " 10", " 20", " 50", "100"};
const char* const kInsMessages[] = {"---", "HVE", "PVA", "PRH", "TSS"};
const char* const kInsRates[] = {"---", "NEW", "  1", "  2", "  5",
                                 " 10", " 20", " 50", "100", "200"};

} // namespace

// The header's extern declarations give these constants external linkage; without that include,
// const would keep them private to this source.
const ValueList kCorrectionSourceList = MakeList(kCorrectionSources);
const ValueList kCorrectionFormatList = MakeList(kCorrectionFormats);
const ValueList kPpsModeList = MakeList(kPpsModes);
const ValueList kLbandBaudList = MakeList(kLbandBauds);
const ValueList kMskModeList = MakeList(kMskModes);
const ValueList kUhfModeList = MakeList(kUhfModes);
const ValueList kSerialModeRoverList = MakeList(kSerialModesRover);
const ValueList kSerialModeBaseList = MakeList(kSerialModesBase);
const ValueList kNetworkModeRoverList = MakeList(kNetworkModesRover);
const ValueList kNetworkModeBaseList = MakeList(kNetworkModesBase);
const ValueList kElectricalStandardList = MakeList(kElectricalStandards);
const ValueList kBaudList = MakeList(kBauds);
const ValueList kDataBitsList = MakeList(kDataBits);
const ValueList kParityList = MakeList(kParities);
const ValueList kStopBitsList = MakeList(kStopBits);
const ValueList kPortFlagList = MakeList(kPortFlags);
const ValueList kNetworkProtocolList = MakeList(kNetworkProtocols);
const ValueList kNmeaMessageList = MakeList(kNmeaMessages);
const ValueList kNmeaRateList = MakeList(kNmeaRates);
const ValueList kInsMessageList = MakeList(kInsMessages);
const ValueList kInsRateList = MakeList(kInsRates);

// The text belongs to the constant tables and stays valid for the whole run, so callers neither
// copy nor free it.
const char* ValueList_Text(const ValueList& list, int index) {
    if (index < 0 || index >= list.count) return nullptr;
    return list.entries[index];
}

// An index kept across a change of role may fall outside the new list: 5 is "NMEA OUT " for a
// rover, but the base list ends at 4 and ValueList_Text then returns nullptr.
const ValueList& ValueList_SerialModes(int rtkMode) {
    return rtkMode == 1 ? kSerialModeRoverList : kSerialModeBaseList;
}

const ValueList& ValueList_NetworkModes(int rtkMode) {
    return rtkMode == 1 ? kNetworkModeRoverList : kNetworkModeBaseList;
}
