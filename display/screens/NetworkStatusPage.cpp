// The unit's Ethernet address, netmask and gateway as plain dotted
// addresses.  The whole page sits one pixel higher.

#include "AddressText.h"
#include "ScreenSet.h"

namespace {

enum NetworkSlot : int8_t { kTitle, kAddress, kNetmask, kGateway };

const PageRow kRows[] = {
    row::Title(0, 35, 318, 50, kTitle),    row::Caption(0, 85, 320, 20, "IP Address"),
    row::Value(0, 110, 320, 20, kAddress), row::Caption(0, 135, 320, 20, "Netmask"),
    row::Value(0, 160, 320, 20, kNetmask), row::Caption(0, 185, 320, 20, "Gateway"),
    row::Value(0, 210, 320, 20, kGateway), row::Background(),
};
// The last two arguments are the layout offset, so the title at y 35 lands at 34.
const PageTable kTable = MakePageTable("NetworkStatusPage", kRows, 0, -1);

} // namespace

Page* NetworkStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "NETWORK STATUS");
    return page;
}

void NetworkStatusPage_Refresh(Page* page, const DisplayState& state) {
    // Page_SetText stores only the pointer, so the buffers are static. A later refresh rewrites
    // them in place, and the slot's pointer stays the same.
    static char address[32], netmask[32], gateway[32];
    // The text is put in its buffer before Page_SetText, because that call runs the label's
    // update, which may read it straight away.
    AddressText_Normalise(state.ethernetAddress, address, sizeof address);
    Page_SetText(page, kAddress, address);
    AddressText_Normalise(state.netmask, netmask, sizeof netmask);
    Page_SetText(page, kNetmask, netmask);
    AddressText_Normalise(state.gateway, gateway, sizeof gateway);
    Page_SetText(page, kGateway, gateway);
}
