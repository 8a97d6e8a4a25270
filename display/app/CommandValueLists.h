#pragma once

// The fixed value lists that configuration commands carry and the editors
// step through.  Entries keep their padding blanks: the service compares the
// texts as they are.

struct ValueList {
    const char* const* entries;
    int count;
};

extern const ValueList kCorrectionSourceList;
extern const ValueList kCorrectionFormatList;
extern const ValueList kPpsModeList;
extern const ValueList kLbandBaudList;
extern const ValueList kMskModeList;
extern const ValueList kUhfModeList;
extern const ValueList kSerialModeRoverList;
extern const ValueList kSerialModeBaseList;
extern const ValueList kNetworkModeRoverList;
extern const ValueList kNetworkModeBaseList;
extern const ValueList kElectricalStandardList;
extern const ValueList kBaudList;
extern const ValueList kDataBitsList;
extern const ValueList kParityList;
extern const ValueList kStopBitsList;
extern const ValueList kPortFlagList;
extern const ValueList kNetworkProtocolList;
extern const ValueList kNmeaMessageList;
extern const ValueList kNmeaRateList;
extern const ValueList kInsMessageList;
extern const ValueList kInsRateList;

// Index of the MSK entry of the correction sources and of RTCMV2 among the
// formats: an MSK beacon only ever carries RTCMV2.
constexpr int kCorrectionSourceMsk = 2;
constexpr int kCorrectionFormatRtcmV2 = 3;

// Entry `index` of a list, or nullptr when the index is outside it.
const char* ValueList_Text(const ValueList& list, int index);

// Port mode lists depend on the unit's role: rtkMode 1 is a rover, anything
// else a base station.
const ValueList& ValueList_SerialModes(int rtkMode);
const ValueList& ValueList_NetworkModes(int rtkMode);
