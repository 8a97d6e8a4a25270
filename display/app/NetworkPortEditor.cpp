/*
 * Edits one network port at a time in the shared editorValues.networkPort. A load copies the
 * selected port's reported settings into the editor; each key then goes through the step function,
 * which either moves the focus between digits or changes one value. Every load and every value
 * change ends in PortEditor_ApplyConstraints, so the mode and the message pairs on screen already
 * satisfy the port rules. Stepping to another port loads that port and drops edits that were not
 * committed. A commit sends only when the command could be built.
 */
#include <cstring>

#include "FocusTables.h"
#include "IpText.h"
#include "NavigationState.h"
#include "PortEditor.h"
#include "ScreenEditors.h"

namespace {

// Field numbers are consecutive because the step code finds digits and pairs by range and
// subtraction; a new field must keep each group unbroken.
enum NetworkPortField : int {
    kFieldPort = 0,
    kFieldProtocol = 1,
    kFieldFirstAddressDigit = 2,
    kFieldLastAddressDigit = kFieldFirstAddressDigit + kIpDigitCount - 1,
    kFieldFirstPortDigit = kFieldLastAddressDigit + 1,
    kFieldLastPortDigit = kFieldFirstPortDigit + kPortDigitCount - 1,
    kFieldMode = kFieldLastPortDigit + 1,
    kFieldFirstPair = kFieldMode + 1,
    kFieldLastPair = kFieldFirstPair + 2 * kPortMessagePairCount - 1,
};

constexpr int kProtocolTcp = 0;
constexpr int kProtocolUdp = 1;

// Hands out pointers to the live mode and pairs, so the constraints correct the editor in place.
// The serial port of 0 is a filler that the network rules do not read.
PortConstraintTarget Target() {
    NetworkPortEditor& e = editorValues.networkPort;
    return PortConstraintTarget{kPortNetwork, e.rtkMode, 0, &e.modeIndex, e.pairs};
}

// The remainder of a negative number is negative in C++, hence the added count: -1 with a count of
// 3 gives -1 + 3 = 2. The count must be above 0.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

bool IsDigitField(int field) {
    return field >= kFieldFirstAddressDigit && field <= kFieldLastPortDigit;
}

// Digit places are counted from the right, so the last digit field of each group is place 0. The
// port digits live in the same text as the address, from kIpPortOffset on.
void StepDigit(int field, bool up) {
    char* remote = editorValues.networkPort.remote;
    if (field <= kFieldLastAddressDigit) {
        Ip_StepDigit(remote, kFieldLastAddressDigit - field, up);
    } else {
        Port_StepDigit(remote + kIpPortOffset, kFieldLastPortDigit - field, up);
    }
}

} // namespace

void NetworkPortEditor_LoadPort(const DisplayState& state, bool down) {
    NetworkPortEditor& e = editorValues.networkPort;
    // The selected port survives between loads, so reopening the screen shows the same port again.
    if (e.port < 0 || e.port >= kNetworkPortCount) e.port = 0;
    // The table lists the serial ports first, then the network ports.
    const PortEntry& entry = state.portTable[kSerialPortCount + e.port];
    navigation.focusIndex[kConfigNetworkPorts] = 0;
    // The role is kept from the load because modeIndex only has meaning in that role's mode list.
    e.rtkMode = state.rtkMode;
    e.modeIndex = PortEditor_NetworkModeIndex(entry.settings[0], e.rtkMode);
    e.protocolIndex = std::strchr(entry.settings[1], 'T') ? kProtocolTcp : kProtocolUdp;
    Ip_Format(Ip_Parse(entry.settings[3], entry.settings[2]), e.remote, sizeof e.remote);
    // Needs modeIndex and rtkMode set above: the mode text decides which message and rate lists
    // the indices refer to.
    PortEditor_ParseMessageList(entry.messageList, NetworkPortEditor_ModeText(), e.pairs);
    PortEditor_ApplyConstraints(state, Target(), down);
}

// No key led here, so down is false: a mode the constraints refuse falls to index 0, not to NMEA
// OUT.
void NetworkPortEditor_Load(const DisplayState& state) {
    NetworkPortEditor_LoadPort(state, false);
}

const char* NetworkPortEditor_ModeText() {
    const NetworkPortEditor& e = editorValues.networkPort;
    return PortEditor_ModeText(kPortNetwork, e.rtkMode, e.modeIndex);
}

// Both the present role and the role at load must be 1, so a role change after the load turns this
// off.
bool NetworkPortEditor_OutputsMessages(const DisplayState& state) {
    return state.rtkMode == 1 && editorValues.networkPort.rtkMode == 1 &&
           PortEditor_ModeOutputsMessages(NetworkPortEditor_ModeText());
}

bool NetworkPortEditor_IsTcp() {
    return editorValues.networkPort.protocolIndex == kProtocolTcp;
}

int NetworkPortEditor_MoveFocus(int field, char key) {
    int next = FocusTable_Move(kConfigNetworkPorts, field, key);
    if (NetworkPortEditor_IsTcp()) {
        // Under TCP, arriving at the first address digit jumps forward to the mode, while arriving
        // at any later digit, as when moving back from the mode, returns to the protocol.
        if (next == kFieldFirstAddressDigit) next = kFieldMode;
        if (next > kFieldFirstAddressDigit && next <= kFieldLastPortDigit) next = kFieldProtocol;
    }
    return next;
}

// Lists and flags take 'r' as 'u' and 'l' as 'd'; on the address and port
// digits 'l' and 'r' move between the digits instead.
int NetworkPortEditor_Step(char key, const DisplayState& state) {
    const bool up = key == 'u' || key == 'r';
    const bool down = key == 'd' || key == 'l';
    if (!up && !down) return kEditNothing;
    NetworkPortEditor& e = editorValues.networkPort;
    int& focus = navigation.focusIndex[kConfigNetworkPorts];
    const int field = focus;
    if (IsDigitField(field) && (key == 'l' || key == 'r')) {
        int next = NetworkPortEditor_MoveFocus(field, key);
        if (next == field) return kEditNothing;
        focus = next;
        return kEditFocusMoved;
    }
    const int step = up ? 1 : -1;
    if (field == kFieldPort) {
        e.port = Wrap(e.port + step, kNetworkPortCount);
        // The reload applies the constraints itself and puts the focus on field 0, which is this
        // field, so returning here skips nothing.
        NetworkPortEditor_LoadPort(state, down);
        return kEditValueChanged;
    }
    if (field == kFieldProtocol) {
        e.protocolIndex = e.protocolIndex == kProtocolTcp ? kProtocolUdp : kProtocolTcp;
    } else if (IsDigitField(field)) {
        StepDigit(field, up);
    } else if (field == kFieldMode) {
        e.modeIndex = Wrap(e.modeIndex + step, PortEditor_Modes(kPortNetwork, e.rtkMode).count);
        // Message and rate indices belong to the old mode's lists and would name other messages
        // under the new one.
        for (PortMessagePair& pair : e.pairs)
            pair = PortMessagePair{0, 0};
    } else if (field >= kFieldFirstPair && field <= kFieldLastPair) {
        // Two fields per pair, message first: offset 5 from the first pair field is pair 2,
        // remainder 1, so its rate.
        PortMessagePair& pair = e.pairs[(field - kFieldFirstPair) / 2];
        if ((field - kFieldFirstPair) % 2 == 0) {
            PortEditor_StepMessage(NetworkPortEditor_ModeText(), pair, up);
        } else {
            PortEditor_StepRate(NetworkPortEditor_ModeText(), pair, up);
        }
    } else {
        return kEditNothing;
    }
    // Runs after the step so that a refused mode is replaced at once; the key direction decides by
    // which one.
    PortEditor_ApplyConstraints(state, Target(), down);
    return kEditValueChanged;
}

int NetworkPortEditor_BuildCommit(const DisplayState& /*state*/, CommandSends* out) {
    const NetworkPortEditor& e = editorValues.networkPort;
    NetworkPortCommand command{};
    // The editor counts ports from 0, the command from 1.
    command.port = e.port + 1;
    command.rtkMode = e.rtkMode;
    command.modeIndex = e.modeIndex;
    command.protocolIndex = e.protocolIndex;
    command.remoteEnd = e.remote;
    for (int i = 0; i < kPortMessagePairCount; ++i)
        command.messages[i] = e.pairs[i];
    return Command_NetworkPort(command, out);
}

void NetworkPortEditor_Commit(const DisplayState& state) {
    CommandSends sends;
    if (NetworkPortEditor_BuildCommit(state, &sends) == 0) CommandSends_Send(sends);
}
