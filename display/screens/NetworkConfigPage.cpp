// The unit's own addresses: the DHCP switch, then the address, netmask and
// gateway as twelve octet digits each.  Switching DHCP off offers the
// service's default addresses as the starting point.

#include <cstdio>
#include <cstring>

#include "EditorValues.h"
#include "IpText.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

constexpr int kAddressRowCount = 3; // address, netmask, gateway

enum NetworkSlot : int8_t {
    kDhcpField = 0,
    kFirstDigitField = 1, // twelve per address row
    kTitleSlot = kFirstDigitField + kAddressRowCount * kOctetDigitCount,
};

const char kTitle[] = "NETWORK CONFIG";
const char kDhcpOn[] = "ON";
const char kDhcpOff[] = "OFF";

#define ADDRESS_ROW(y, f)                                                                          \
    row::Field(71, (y), 12, 20, (f)), row::Field(83, (y), 12, 20, (f) + 1),                        \
        row::Field(95, (y), 12, 20, (f) + 2), row::Static(107, (y), 12, 20, "."),                  \
        row::Field(119, (y), 12, 20, (f) + 3), row::Field(131, (y), 12, 20, (f) + 4),              \
        row::Field(143, (y), 12, 20, (f) + 5), row::Static(155, (y), 12, 20, "."),                 \
        row::Field(167, (y), 12, 20, (f) + 6), row::Field(179, (y), 12, 20, (f) + 7),              \
        row::Field(191, (y), 12, 20, (f) + 8), row::Static(203, (y), 12, 20, "."),                 \
        row::Field(215, (y), 12, 20, (f) + 9), row::Field(227, (y), 12, 20, (f) + 10),             \
        row::Field(239, (y), 12, 20, (f) + 11)

constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 85, 60, 20, "DHCP"),
    row::Caption(60, 85, 260, 20, "IP Address"),
    row::Field(0, 110, 60, 20, kDhcpField),
    ADDRESS_ROW(110, 1),
    row::Caption(0, 135, 320, 20, "Netmask"),
    ADDRESS_ROW(160, 13),
    row::Caption(0, 185, 320, 20, "Gateway"),
    ADDRESS_ROW(210, 25),
    row::Background(),
};
#undef ADDRESS_ROW
constexpr PageTable kTable = MakePageTable("NetworkConfigPage", kRows, 1, 0);

// No port text: a port appears only when the default text carries one.
void LoadDefaults(NetworkEditor* editor, const DisplayState& state) {
    Ip_Format(Ip_Parse(state.defaultEthernet[0], nullptr), editor->address, sizeof editor->address);
    Ip_Format(Ip_Parse(state.defaultEthernet[1], nullptr), editor->netmask, sizeof editor->netmask);
    Ip_Format(Ip_Parse(state.defaultEthernet[2], nullptr), editor->gateway, sizeof editor->gateway);
}

} // namespace

Page* NetworkConfigPage_Create() {
    return Page_Create(kTable);
}

void NetworkConfigPage_Refresh(Page* page, const DisplayState& state) {
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    NetworkEditor& network = editorValues.network;
    const int screen = kConfigNetwork;

    // What field 0 last showed is the only record of the DHCP state shown.
    // Switching DHCP off in edit mode starts the addresses from the unit's
    // defaults; a load step (opening, "b") keeps the reported addresses.
    static char shown[16];
    std::snprintf(shown, sizeof shown, "%.15s", Page_Text(page, kDhcpField));
    const char* dhcp = network.dhcp ? kDhcpOn : kDhcpOff;
    ConfigPage_SetField(page, screen, kDhcpField, dhcp);
    if (navigation.editMode && std::strcmp(dhcp, shown) != 0 && std::strstr(dhcp, "OFF") != nullptr)
        LoadDefaults(&network, state);

    static CharCells rows[kAddressRowCount];
    const char* texts[kAddressRowCount] = {network.address, network.netmask, network.gateway};
    for (int r = 0; r < kAddressRowCount; ++r) {
        ConfigCells_Fill(&rows[r], texts[r], sizeof network.address);
        for (int i = 0; i < kOctetDigitCount; ++i)
            ConfigPage_SetField(page, screen, kFirstDigitField + r * kOctetDigitCount + i,
                                CharCells_At(rows[r], kOctetDigitColumns[i]));
    }
}
