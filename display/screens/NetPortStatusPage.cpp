// The three network ports, one caption bar and one row of settings each, in
// the small font.  The whole page sits one pixel higher.

#include <cstdio>

#include "ScreenSet.h"

namespace {

// Columns of a port row, left to right.
enum NetPortColumn : int8_t { kProtocol, kHost, kPort, kMode, kColumnCount };

struct ColumnInfo {
    int16_t x, w;
    int setting; // setting n of the port entry
    uint8_t options;
};

// The host column is shown for UDP only; no port has a protocol before the
// first report.
constexpr ColumnInfo kColumns[kColumnCount] = {
    {0, 34, 2, 0},
    {34, 126, 4, kRowInactive},
    {160, 50, 3, 0},
    {210, 110, 1, 0},
};

constexpr int8_t kTitle = 0;
constexpr int8_t SlotOf(int port, int column) {
    return static_cast<int8_t>(1 + port * kColumnCount + column);
}

constexpr PageRow PortValue(int port, NetPortColumn column) {
    return row::Value(kColumns[column].x, static_cast<int16_t>(113 + 50 * port), kColumns[column].w,
                      20, SlotOf(port, column), 26, kColumns[column].options);
}

const PageRow kRows[] = {
    row::Title(0, 35, 317, 50, kTitle),
    row::Caption(0, 85, 320, 20, "ICOM1"),
    PortValue(0, kProtocol),
    PortValue(0, kHost),
    PortValue(0, kPort),
    PortValue(0, kMode),
    row::Caption(0, 135, 320, 20, "ICOM2"),
    PortValue(1, kProtocol),
    PortValue(1, kHost),
    PortValue(1, kPort),
    PortValue(1, kMode),
    row::Caption(0, 185, 320, 20, "ICOM3"),
    PortValue(2, kProtocol),
    PortValue(2, kHost),
    PortValue(2, kPort),
    PortValue(2, kMode),
    row::Background(),
};
const PageTable kTable = MakePageTable("NetPortStatusPage", kRows, 0, -1);

// Row index of a port's first value: title, then per port a caption bar and
// its values.
constexpr int RowOf(int port, int column) {
    return 1 + port * (1 + kColumnCount) + 1 + column;
}
static_assert(RowOf(2, kMode) == 15, "row index follows the table");

} // namespace

Page* NetPortStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "NET PORT STATUS");
    return page;
}

void NetPortStatusPage_Refresh(Page* page, const DisplayState& state) {
    static char texts[kNetworkPortCount][kColumnCount][32];
    for (int port = 0; port < kNetworkPortCount; ++port) {
        const PortEntry& entry = state.portTable[kSerialPortCount + port];
        const bool udp = entry.settings[1][0] == 'U';
        for (int column = 0; column < kColumnCount; ++column) {
            // A hidden host label keeps its last text.
            if (column == kHost && !udp) continue;
            std::snprintf(texts[port][column], sizeof texts[port][column], "%.31s",
                          entry.settings[kColumns[column].setting - 1]);
            Page_SetText(page, SlotOf(port, column), texts[port][column]);
        }
        Page_SetRowActive(page, RowOf(port, kHost), udp);
    }
}
