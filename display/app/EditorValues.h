#pragma once

// The values the configuration screens edit, one record per screen.  They
// live outside DisplayState: a screen's load step fills its record from
// frameState, edit-mode keys change it, the commit sends it, and the pages
// only show it.  Numbers are held as character rows (one field per
// character) or as digit arrays, so that the operator edits one digit at a
// time.

#include "CommandLines.h"
#include "DisplayState.h"

// "%03u.%03u.%03u.%03u:%05u": 21 characters.
constexpr int kIpTextLength = 21;
constexpr int kFrequencyDigitCount = 6;

struct PositionEditor {
    int sourceIndex; // correction source list
    int formatIndex; // correction format list
    char caster[kIpTextLength + 1];
    int mountPointIndex;
};

struct HeadingEditor {
    char row[8]; // "%+07.2f": sign, three digits, ".", two digits
};

struct InsEditor {
    char rows[kInsOffsetCount][9]; // "%+08.3f": sign, three digits, ".", three digits
};

struct GnssEditor {
    int ppsIndex;        // PPS mode list
    float elevationMask; // whole degrees 0..90
};

struct LbandEditor {
    int manual;                       // 0 automatic, 1 manual
    int baudIndex;                    // L-band baud list
    int digits[kFrequencyDigitCount]; // tens, units of MHz, four decimals (above 1500 MHz)
};

struct MskEditor {
    int manual;
    int frequencyTenths; // tenths of a kHz, 2835..3250
};

struct UhfEditor {
    int modeIndex;                    // always 0 ("Rx")
    int compatIndex;                  // line of uhfCompatTable, -1 none
    int digits[kFrequencyDigitCount]; // tens, units of MHz, four decimals (above 400 MHz)
};

struct SerialPortEditor {
    int port; // 0..2 = COM1..COM3
    int standardIndex;
    int baudIndex;
    int dataBitsIndex;
    int parityIndex;
    int stopBitsIndex;
    char portFlag; // letter last reported, not editable
    int rtkMode;   // role the values were loaded for: picks the mode list
    int modeIndex; // rover or base serial mode list
    PortMessagePair pairs[kPortMessagePairCount];
};

struct NetworkPortEditor {
    int port;          // 0..2 = ICOM1..ICOM3
    int protocolIndex; // 0 TCP, 1 UDP
    char remote[kIpTextLength + 1];
    int rtkMode;   // role the values were loaded for: picks the mode list
    int modeIndex; // rover or base network mode list
    PortMessagePair pairs[kPortMessagePairCount];
};

struct NetworkEditor {
    int dhcp;
    char address[kIpTextLength + 1];
    char netmask[kIpTextLength + 1];
    char gateway[kIpTextLength + 1];
};

struct SystemEditor {
    int wifi;
    int gsm;
    int antenna1;
    int antenna2;
    int logging;
    int factoryReset;
    int deleteLogs;
    int rtkMode;           // 1 rover, 0 base
    int brightnessPercent; // 0..100
};

struct BaseStationEditor {
    char latitude[12];  // "%+011.7f": sign, 2 + 7 digits
    char longitude[13]; // "%+012.7f": sign, 3 + 7 digits
    char height[10];    // "%+09.3f": sign, 4 + 3 digits
};

struct EditorValues {
    PositionEditor position;
    HeadingEditor heading;
    InsEditor ins;
    GnssEditor gnss;
    LbandEditor lband;
    MskEditor msk;
    UhfEditor uhf;
    SerialPortEditor serial;
    NetworkPortEditor networkPort;
    NetworkEditor network;
    SystemEditor system;
    BaseStationEditor baseStation;
};

extern EditorValues editorValues;
