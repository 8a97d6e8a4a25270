/*
 * Edits the settings of one serial port in editorValues.serial, held mostly as list indexes.
 * Loading turns the reported texts of the status copy into indexes, a key step changes the field
 * under the navigation focus, and both end by applying the shared port constraints. Commit copies
 * the values into a command and sends it. Stepping the port field loads the new port, so
 * uncommitted edits of the previous one are lost.
 */
#include <cstdlib>
#include <cstring>

#include "NavigationState.h"
#include "PortEditor.h"
#include "ScreenEditors.h"

namespace {

enum SerialField : int {
    kFieldPort = 0,
    kFieldStandard = 1,
    kFieldBaud = 2,
    kFieldDataBits = 3,
    kFieldParity = 4,
    kFieldStopBits = 5,
    kFieldMode = 6,
    kFieldFirstPair = 7,
    kFieldLastPair = kFieldFirstPair + 2 * kPortMessagePairCount - 1,
};

constexpr int kStandard422 = 0;
constexpr int kStandard232 = 1;

bool Contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

// Compares the rates as numbers, so text after the digits does not matter. A rate that matches no
// entry selects index 0.
int BaudIndex(const char* reported) {
    long number = std::strtol(reported, nullptr, 10);
    for (int i = 0; i < kBaudList.count; ++i)
        if (std::strtol(kBaudList.entries[i], nullptr, 10) == number) return i;
    return 0;
}

// First letter of a reported setting, blanks skipped.
char Letter(const char* reported) {
    while (*reported == ' ')
        ++reported;
    return *reported;
}

// Whatever does not start with a capital N or E, an empty setting included, gives index 2.
int ParityIndex(const char* reported) {
    switch (Letter(reported)) {
    case 'N':
        return 0;
    case 'E':
        return 1;
    default:
        return 2;
    }
}

// Hands over the addresses of the mode index and the pairs, so the constraints can correct the
// editor's values in place.
PortConstraintTarget Target() {
    SerialPortEditor& e = editorValues.serial;
    return PortConstraintTarget{kPortSerial, e.rtkMode, e.port, &e.modeIndex, e.pairs};
}

int Toggle(int index) {
    return index ? 0 : 1;
}

// Adding count before the second remainder brings a negative step back into range: Wrap(-1, 5)
// gives -1, then 4. The count must not be zero.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

void SerialPortEditor_LoadPort(const DisplayState& state, bool down) {
    SerialPortEditor& e = editorValues.serial;
    // The port is kept from earlier use and indexes portTable below, so a value outside the table
    // falls back to the first port.
    if (e.port < 0 || e.port >= kSerialPortCount) e.port = 0;
    const PortEntry& entry = state.portTable[e.port];
    navigation.focusIndex[kConfigSerialPorts] = 0;
    e.rtkMode = state.rtkMode;
    // The RTK mode must be stored before this line, because the mode index is looked up for that
    // mode.
    e.modeIndex = PortEditor_SerialModeIndex(entry.settings[0], e.rtkMode);
    e.standardIndex = Contains(entry.settings[1], "4") ? kStandard422 : kStandard232;
    e.baudIndex = BaudIndex(entry.settings[2]);
    e.dataBitsIndex = Contains(entry.settings[3], "7") ? 1 : 0;
    e.stopBitsIndex = Contains(entry.settings[4], "2") ? 1 : 0;
    e.parityIndex = ParityIndex(entry.settings[5]);
    e.portFlag = Letter(entry.settings[7]);
    // SerialPortEditor_ModeText reads rtkMode and modeIndex back from the editor, so both must
    // already belong to this port.
    PortEditor_ParseMessageList(entry.messageList, SerialPortEditor_ModeText(), e.pairs);
    PortEditor_ApplyConstraints(state, Target(), down);
}

void SerialPortEditor_Load(const DisplayState& state) {
    SerialPortEditor_LoadPort(state, false);
}

const char* SerialPortEditor_ModeText() {
    const SerialPortEditor& e = editorValues.serial;
    return PortEditor_ModeText(kPortSerial, e.rtkMode, e.modeIndex);
}

// The editor's RTK mode is a copy made at load time, so the current status is checked as well: it
// may have changed since.
bool SerialPortEditor_OutputsMessages(const DisplayState& state) {
    return state.rtkMode == 1 && editorValues.serial.rtkMode == 1 &&
           PortEditor_ModeOutputsMessages(SerialPortEditor_ModeText());
}

// Every field is a list or a flag here: 'r' acts as 'u' and 'l' as 'd'.
int SerialPortEditor_Step(char key, const DisplayState& state) {
    const bool up = key == 'u' || key == 'r';
    const bool down = key == 'd' || key == 'l';
    if (!up && !down) return kEditNothing;
    SerialPortEditor& e = editorValues.serial;
    const int step = up ? 1 : -1;
    const int field = navigation.focusIndex[kConfigSerialPorts];
    switch (field) {
    case kFieldPort:
        e.port = Wrap(e.port + step, kSerialPortCount);
        // Loading already applies the constraints, so this case returns without reaching the call
        // at the end.
        SerialPortEditor_LoadPort(state, down);
        return kEditValueChanged;
    case kFieldStandard:
        e.standardIndex = Toggle(e.standardIndex);
        break;
    // The baud list runs from the fastest rate: up means a lower index.
    case kFieldBaud:
        e.baudIndex = Wrap(e.baudIndex - step, kBaudList.count);
        break;
    case kFieldDataBits:
        e.dataBitsIndex = Toggle(e.dataBitsIndex);
        break;
    case kFieldParity:
        e.parityIndex = Wrap(e.parityIndex + step, kParityList.count);
        break;
    case kFieldStopBits:
        e.stopBitsIndex = Toggle(e.stopBitsIndex);
        break;
    case kFieldMode:
        e.modeIndex = Wrap(e.modeIndex + step, PortEditor_Modes(kPortSerial, e.rtkMode).count);
        // The pairs are stepped against the mode's text, so choices made under the old mode are
        // cleared.
        for (PortMessagePair& pair : e.pairs)
            pair = PortMessagePair{0, 0};
        break;
    default: {
        if (field < kFieldFirstPair || field > kFieldLastPair) return kEditNothing;
        // Even offsets are messages and odd ones rates: field 10 has offset 3, so it is the rate
        // of pair 1.
        PortMessagePair& pair = e.pairs[(field - kFieldFirstPair) / 2];
        if ((field - kFieldFirstPair) % 2 == 0) {
            PortEditor_StepMessage(SerialPortEditor_ModeText(), pair, up);
        } else {
            PortEditor_StepRate(SerialPortEditor_ModeText(), pair, up);
        }
        break;
    }
    }
    PortEditor_ApplyConstraints(state, Target(), down);
    return kEditValueChanged;
}

int SerialPortEditor_BuildCommit(const DisplayState& /*state*/, CommandSends* out) {
    const SerialPortEditor& e = editorValues.serial;
    SerialPortCommand command{};
    // The editor counts ports from 0 and the command from 1.
    command.port = e.port + 1;
    command.rtkMode = e.rtkMode;
    command.modeIndex = e.modeIndex;
    command.standardIndex = e.standardIndex;
    command.baudIndex = e.baudIndex;
    command.dataBitsIndex = e.dataBitsIndex;
    command.parityIndex = e.parityIndex;
    command.stopBitsIndex = e.stopBitsIndex;
    // The flag is sent back as reported; a port that reported none reads "Y".
    command.portFlagIndex = e.portFlag == 'N' || e.portFlag == 'n' ? 1 : 0;
    for (int i = 0; i < kPortMessagePairCount; ++i)
        command.messages[i] = e.pairs[i];
    return Command_SerialPort(command, out);
}

void SerialPortEditor_Commit(const DisplayState& state) {
    CommandSends sends;
    // Nothing is sent unless the command was built with result 0.
    if (SerialPortEditor_BuildCommit(state, &sends) == 0) CommandSends_Send(sends);
}
