#pragma once

// Configuration commands the display sends to the receiver-status service.
//
// Each builder turns the values of one configuration screen into the exact
// lines of its command, grouped as the link should send them: some commands
// are several sends, and a two-line command ("@dhcp,off" with "@ethernet")
// is one send.  Builders return 0, or -1 with no send when an index lies
// outside its value list, a port number outside 1..3, a menu entry outside
// 0..12, or a text does not fit; nothing half-built goes out.

#include <cstddef>

constexpr int kCommandMaxSends = 8;
constexpr size_t kCommandTextCapacity = 256;
constexpr int kPortMessagePairCount = 9;

struct CommandSends {
    int count;
    char texts[kCommandMaxSends][kCommandTextCapacity];
};

// One (message, rate) choice of a port's output list; index 0 is "---".
struct PortMessagePair {
    int message;
    int rate;
};

struct PositionCommand {
    int sourceIndex;           // correction source list
    int formatIndex;           // correction format list; ignored for MSK
    const char* casterAddress; // "%03u.%03u.%03u.%03u:%05u" as edited
    int mountPointIndex;
};

struct SerialPortCommand {
    int port; // 1..3
    int rtkMode;
    int modeIndex;
    int standardIndex;
    int baudIndex;
    int dataBitsIndex;
    int parityIndex;
    int stopBitsIndex;
    int portFlagIndex; // the letter last reported for the port
    PortMessagePair messages[kPortMessagePairCount];
};

struct NetworkPortCommand {
    int port; // 1..3
    int rtkMode;
    int modeIndex;
    int protocolIndex;
    const char* remoteEnd; // "%03u.%03u.%03u.%03u:%05u" as edited
    PortMessagePair messages[kPortMessagePairCount];
};

struct NetworkCommand {
    bool dhcpOn;
    const char* address; // texts as edited; a ":" suffix is not sent
    const char* netmask;
    const char* gateway;
};

struct SystemCommand {
    bool wifiOn;
    bool gsmOn;
    bool antenna1;
    bool antenna2;
    bool loggingOn;
    bool factoryReset;
    bool deleteLogs;
    bool rover; // rtkMode 1; base station otherwise
    int brightnessPercent;
};

struct BaseStationCommand {
    const char* rtkText1; // as last reported
    const char* rtkText2;
    double latitude;
    double longitude;
    double height;
};

int Command_AppVersion(CommandSends* out);
int Command_CurrentScreen(int menuEntry, CommandSends* out);
int Command_Position(const PositionCommand& values, CommandSends* out);
int Command_HeadingOffset(double offset, CommandSends* out);
int Command_InsSpan(const double (&offsets)[12], CommandSends* out);
int Command_Gnss(int ppsModeIndex, double elevationMaskDegrees, CommandSends* out);
// frequencyDigits: the six edited digits as one number of 0.0001 MHz above
// 1500 MHz (L-band) or 400 MHz (UHF).
int Command_Lband(bool manual, int baudIndex, int frequencyDigits, CommandSends* out);
int Command_Msk(bool manual, int frequencyTenthsKhz, CommandSends* out);
int Command_Uhf(int modeIndex, int frequencyDigits, int compatIndex, CommandSends* out);
int Command_SerialPort(const SerialPortCommand& values, CommandSends* out);
int Command_NetworkPort(const NetworkPortCommand& values, CommandSends* out);
int Command_Network(const NetworkCommand& values, CommandSends* out);
int Command_System(const SystemCommand& values, CommandSends* out);
int Command_BaseStation(const BaseStationCommand& values, CommandSends* out);

// The message-list tail of the port commands, e.g. "GGA-  1;GSV-  5;".
// NMEA lists when the mode text contains "NMEA", INS lists otherwise.
// Returns the length written, or -1.
int Command_MessageList(const char* modeText, const PortMessagePair (&pairs)[kPortMessagePairCount],
                        char* out, size_t size);

// Backlight duty for a brightness percentage: p / 100 x 128 + 0.5,
// truncated; anything below 10 is sent as 1.
int Command_BrightnessDuty(int percent);

// Hands every line group to the link, in order.
void CommandSends_Send(const CommandSends& sends);
