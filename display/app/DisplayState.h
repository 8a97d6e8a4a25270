#pragma once

// The one record of everything the receiver-status service reported.
//
// Two instances exist: liveState, written by the receive thread under
// stateLock, and frameState, the UI thread's copy refreshed by the snapshot.
// The record is flat and pointer-free so that a snapshot is one block copy.
// Text fields are NUL-terminated arrays; a text[n] field holds n-1 characters.

#include <cstddef>
#include <cstdint>

constexpr int kInfoScreenLineCount = 7;
constexpr int kLbandBeamCount = 3;
constexpr int kUhfCompatCapacity = 20;
constexpr int kUhfChannelCapacity = 20;
constexpr int kPortCount = 6; // COM1..COM3, then ICOM1..ICOM3
constexpr int kSerialPortCount = 3;
constexpr int kNetworkPortCount = 3;
constexpr int kPortSettingCount = 9;      // setting 9 is the message list
constexpr int kPortShortSettingCount = 8; // settings 1..8, text[20] each
// A message list holds up to nine (message, rate) pairs written as
// "GGA-  1;": messages and rates of at most three characters each.
constexpr int kPortMessageListPairs = 9;
constexpr int kPortMessagePairLength = 8;
constexpr size_t kPortMessageListCapacity = kPortMessageListPairs * kPortMessagePairLength + 1;
constexpr int kDefaultEthernetCount = 3;
constexpr int kDataLogCount = 5;
constexpr int kMountPointCapacity = 2000;
constexpr int kDetailCount = 3;
constexpr int kLbandSubscriptionCount = 2;
constexpr int kInsOffsetCount = 12;
constexpr int kRtkBasePositionCount = 3;

// One serial or network port as the service reported it: setting n (1..8)
// is settings[n - 1], setting 9 the message list, long enough for every
// list the port editors can send back.
struct PortEntry {
    char settings[kPortShortSettingCount][20];
    char messageList[kPortMessageListCapacity];
};

// Setting n (1..9) of a port entry and its capacity in bytes.
inline char* PortEntry_Setting(PortEntry& port, int n) {
    return n == kPortSettingCount ? port.messageList : port.settings[n - 1];
}
inline const char* PortEntry_Setting(const PortEntry& port, int n) {
    return n == kPortSettingCount ? port.messageList : port.settings[n - 1];
}
constexpr size_t PortEntry_SettingCapacity(int n) {
    return n == kPortSettingCount ? kPortMessageListCapacity : sizeof(PortEntry::settings[0]);
}

struct LbandBeam {
    char name[20];
    int signal;
};

struct DisplayState {
    int updated; // 1 when changed since the last snapshot
    char pendingKey[10];
    int batteryPercent;
    int batteryCharging;
    char dateTime[50];
    uint8_t splashImage;
    int suspended;
    int screenSaverMode;
    int saverDelaySeconds;
    int saverStepSeconds;
    int batteryLowPercent;
    int infoScreenShown;
    int infoScreenIcon;
    char infoScreenLines[kInfoScreenLineCount][20];
    int posIcon;
    char positionMode[50];
    double posSigmaHorizontal;
    double posSigmaVertical;
    int posSatellites;
    int gnssIcon;
    int satCountGps;
    int satCountGlonass;
    int satCountBeidou;
    int satCountGalileo;
    float dopHorizontal;
    float dopPosition;
    float dopVertical;
    float elevationMask;
    int lbandIcon;
    LbandBeam lbandBeams[kLbandBeamCount];
    char lbandMode[20];
    char lbandServiceStatus[50];
    int mskIcon;
    int mskStation;
    int mskSignal;
    char mskMode[20];
    float mskFrequencyKhz;
    int uhfIcon;
    float uhfSignalDbm;
    char uhfMode[20];
    char uhfCompatName[20];
    int uhfBaud;
    char uhfFec[20];
    float uhfFrequencyMhz;
    int uhfCompatIndex;
    int uhfCompatCount;
    char uhfCompatTable[kUhfCompatCapacity][100];
    int uhfChannelCount;
    char uhfChannelTable[kUhfChannelCapacity][30];
    int gsmIcon;
    int gsmSignalDbm;
    char gsmConfig2[20];
    char gsmConfig3[20];
    PortEntry portTable[kPortCount];
    char ethernetAddress[50];
    char dhcpServer[50];
    char netmask[50];
    char gateway[50];
    char defaultEthernet[kDefaultEthernetCount][50];
    int logIcon;
    char wifiStatus[20];
    char antennaStatus[20];
    char logStatus[20];
    float dataLog[kDataLogCount];
    int brightness;
    char gnssModel[50];
    char gnssDetail2[20];
    char gnssDetail3[20];
    char correctionInfo[50];
    int correctionFormatIndex;
    int mountPointCount;
    char mountPoints[kMountPointCapacity][30];
    int ntripMountPointIndex;
    char ntripAddress[50];
    char ntripPortText[50];
    int dhcpEnabled;
    int ethernetFlag;
    char correctionSource[50];
    float lbandManualFrequency;
    int lbandManualBaud;
    char ppsConfig[50];
    int headingIcon;
    double heading;
    double headingAccuracy;
    double headingOffset;
    int systemIcon;
    double latitude;
    double longitude;
    double heightMsl;
    char positionFormat[50];
    char posSolutionText[50];
    char systemStatus[50];
    char systemInfo[50];
    int cpuLoad;
    char ethernetStatus[50];
    char gsmStatus[50];
    int gsmSignalBars;
    char gsmSignalText[50];
    char gsmConfig1[50];
    char gsmDetails[kDetailCount][50];
    char mskStatus[50];
    char mskDetails[kDetailCount][50];
    char uhfStatus[50];
    char uhfDetails[kDetailCount][50];
    char lbandSubscription[kLbandSubscriptionCount][20];
    float insOffsets[kInsOffsetCount];
    float insRoll;
    float insPitch;
    float insAzimuth;
    int insIcon;
    int insSpanFlag;
    int headingOffsetFlag;
    int uhfPresent;
    char rtkText1[20];
    char rtkText2[20];
    double rtkBasePosition[kRtkBasePositionCount];
    int rtkRoverValue;
    int rtkMode;
    int maxOutputRate;
};

// Written only by the receive thread (inbound lines, data files) under
// stateLock; read only by the snapshot.
extern DisplayState liveState;
// The UI thread's copy; changed only by the snapshot and by key handling.
extern DisplayState frameState;
