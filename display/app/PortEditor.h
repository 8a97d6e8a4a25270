#pragma once

// The editing model shared by the serial port screen (COM1..COM3) and the
// network port screen (ICOM1..ICOM3): a port mode from a list that depends
// on the unit's role, the port's own settings and nine (message, rate)
// pairs.  After every load and every change the port constraints keep the
// choices consistent with the INS, the inertial sensor ports and the
// receiver's highest output rate.

#include "CommandLines.h"
#include "CommandValueLists.h"
#include "DisplayState.h"
#include "EditorValues.h"

enum PortKind : int {
    kPortSerial = 0,
    kPortNetwork = 1,
};

// Mode list of a port kind for a role (rtkMode 1 rover, else base).
const ValueList& PortEditor_Modes(PortKind kind, int rtkMode);
// Text of a mode index, "" when the index is outside the list.
const char* PortEditor_ModeText(PortKind kind, int rtkMode, int modeIndex);
// True when the mode text makes the port output messages.
bool PortEditor_ModeOutputsMessages(const char* modeText);

// Mode index of a reported mode text within the role's list.
int PortEditor_SerialModeIndex(const char* reported, int rtkMode);
int PortEditor_NetworkModeIndex(const char* reported, int rtkMode);

// Cuts a reported message list ("GGA-  1;GSV-  5;") into the nine pairs,
// looking texts up in the NMEA lists when the mode text contains "NMEA",
// else in the INS lists.  Unknown tokens and missing pairs give index 0.
void PortEditor_ParseMessageList(const char* text, const char* modeText,
                                 PortMessagePair (&pairs)[kPortMessagePairCount]);

// One step of a message or rate field.  A rate skips index 1 unless the
// pair's message is index 1.
void PortEditor_StepMessage(const char* modeText, PortMessagePair& pair, bool up);
void PortEditor_StepRate(const char* modeText, PortMessagePair& pair, bool up);

// The reported mode of serial port 0..2 names an inertial sensor.
bool PortEditor_SerialHasImu(const DisplayState& state, int port);

// What the constraints work on: the mode of the edited port (serial or
// network), the serial port selected on the serial screen and the pairs.
struct PortConstraintTarget {
    PortKind kind;
    int rtkMode;    // role the values were loaded for
    int serialPort; // 0..2, serial screen only
    int* modeIndex;
    PortMessagePair* pairs; // kPortMessagePairCount entries
};

// Applies the port constraints; `down` is true when the last key was 'd' or
// 'l'.  The INS, IMU and rate facts come from `state`.
void PortEditor_ApplyConstraints(const DisplayState& state, const PortConstraintTarget& target,
                                 bool down);

// Serial port screen.  LoadPort reloads the selected port; `down` as above.
void SerialPortEditor_LoadPort(const DisplayState& state, bool down);
int SerialPortEditor_BuildCommit(const DisplayState& state, CommandSends* out);
const char* SerialPortEditor_ModeText();
// True when rtkMode is 1 and the edited serial mode outputs messages.
bool SerialPortEditor_OutputsMessages(const DisplayState& state);

// Network port screen.
void NetworkPortEditor_LoadPort(const DisplayState& state, bool down);
int NetworkPortEditor_BuildCommit(const DisplayState& state, CommandSends* out);
const char* NetworkPortEditor_ModeText();
// True when rtkMode is 1 and the edited network mode outputs messages.
bool NetworkPortEditor_OutputsMessages(const DisplayState& state);
bool NetworkPortEditor_IsTcp();
// Focus move by key on the network port screen; while the protocol is TCP
// the remote address and port digits are passed over.
int NetworkPortEditor_MoveFocus(int field, char key);
