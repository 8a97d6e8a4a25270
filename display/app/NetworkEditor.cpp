// Network settings: DHCP, or a fixed address, netmask and gateway edited
// digit by digit.

#include "CommandLines.h"
#include "DigitRow.h"
#include "FocusTables.h"
#include "IpText.h"
#include "ScreenEditors.h"

namespace {

constexpr int kFieldDhcp = 0;
constexpr int kFirstDigitField = 1;
constexpr int kRowCount = 3; // address, netmask, gateway
constexpr int kFieldCount = kFirstDigitField + kRowCount * kIpDigitCount;

// Service text to the editor's form; the port is never edited here.
void LoadAddress(const char* text, char* out, size_t size) {
    IpEndpoint ip = Ip_Parse(text, nullptr);
    ip.port = 0;
    Ip_Format(ip, out, size);
}

char* RowText(NetworkEditor& edit, int row) {
    switch (row) {
    case 0:
        return edit.address;
    case 1:
        return edit.netmask;
    default:
        return edit.gateway;
    }
}

} // namespace

void NetworkEditor_Load(const DisplayState& state) {
    NetworkEditor& edit = editorValues.network;
    edit.dhcp = state.dhcpEnabled != 0 ? 1 : 0;
    LoadAddress(state.ethernetAddress, edit.address, sizeof edit.address);
    LoadAddress(state.netmask, edit.netmask, sizeof edit.netmask);
    LoadAddress(state.gateway, edit.gateway, sizeof edit.gateway);
    navigation.focusIndex[kConfigNetwork] = kFieldDhcp;
}

int NetworkEditor_Step(char key, const DisplayState&) {
    NetworkEditor& edit = editorValues.network;
    const int field = navigation.focusIndex[kConfigNetwork];
    if (field < 0 || field >= kFieldCount) return kEditNothing;
    const EditSnapshot<NetworkEditor> before(edit);
    if (field == kFieldDhcp) {
        if (Key_Step(key) != 0) edit.dhcp = edit.dhcp ? 0 : 1;
        return before.Effect(edit);
    }

    const int row = (field - kFirstDigitField) / kIpDigitCount;
    const int column = (field - kFirstDigitField) % kIpDigitCount; // 0 is the leftmost digit
    if (Key_IsSideways(key)) {
        // Moves stay inside the row: no wrap from one end to the other.
        if ((key == 'l' && column == 0) || (key == 'r' && column == kIpDigitCount - 1))
            return kEditNothing;
        return Editor_MoveFocus(kConfigNetwork, key);
    }
    const int delta = Key_UpDown(key);
    if (delta == 0) return kEditNothing;
    Ip_StepDigit(RowText(edit, row), kIpDigitCount - 1 - column, delta > 0);
    return before.Effect(edit);
}

void NetworkEditor_Commit(const DisplayState&) {
    const NetworkEditor& edit = editorValues.network;
    CommandSends sends;
    NetworkCommand values{edit.dhcp != 0, edit.address, edit.netmask, edit.gateway};
    if (Command_Network(values, &sends) == 0) CommandSends_Send(sends);
}
