// The three serial ports, one caption bar and one row of settings each.

#include <cstdio>

#include "ScreenSet.h"

namespace {

// Columns of a port row, left to right.
enum SerialColumn : int8_t {
    kInterface,
    kBaud,
    kDataBits,
    kParity,
    kStopBits,
    kPortFlag,
    kMode,
    kColumnCount
};

struct ColumnInfo {
    int16_t x, w;
    int setting; // setting n of the port entry
    uint8_t options;
};

// Indexed by SerialColumn, so the entries must keep the enum's order. The setting numbers do not
// follow the screen order: parity is setting 6 and stop bits setting 5.
constexpr ColumnInfo kColumns[kColumnCount] = {
    {0, 42, 2, 0},    {42, 84, 3, 0},  {126, 12, 4, 0},
    {138, 12, 6, 0},  {150, 12, 5, 0}, {162, 12, 8, kRowInactive},
    {174, 146, 1, 0},
};

constexpr int8_t kTitle = 0;
constexpr int8_t SlotOf(int port, int column) {
    // Slot 0 is the title and each port takes seven slots after it. Baud of the second port is 1 +
    // 1 * 7 + 1 = 9, and the last slot in use is 1 + 2 * 7 + 6 = 21.
    return static_cast<int8_t>(1 + port * kColumnCount + column);
}

constexpr PageRow PortValue(int port, SerialColumn column) {
    // The port rows lie 50 pixels apart, at y 110, 160 and 210, each 25 below its caption bar.
    return row::Value(kColumns[column].x, static_cast<int16_t>(110 + 50 * port), kColumns[column].w,
                      20, SlotOf(port, column), 27, kColumns[column].options);
}

const PageRow kRows[] = {
    row::Title(0, 35, 317, 50, kTitle),
    row::Caption(0, 85, 320, 20, "COM1"),
    PortValue(0, kInterface),
    PortValue(0, kBaud),
    PortValue(0, kDataBits),
    PortValue(0, kParity),
    PortValue(0, kStopBits),
    PortValue(0, kPortFlag),
    PortValue(0, kMode),
    row::Caption(0, 135, 320, 20, "COM2"),
    PortValue(1, kInterface),
    PortValue(1, kBaud),
    PortValue(1, kDataBits),
    PortValue(1, kParity),
    PortValue(1, kStopBits),
    PortValue(1, kPortFlag),
    PortValue(1, kMode),
    row::Caption(0, 185, 320, 20, "COM3"),
    PortValue(2, kInterface),
    PortValue(2, kBaud),
    PortValue(2, kDataBits),
    PortValue(2, kParity),
    PortValue(2, kStopBits),
    PortValue(2, kPortFlag),
    PortValue(2, kMode),
    row::Background(),
};
const PageTable kTable = MakePageTable("SerialStatusPage", kRows);

// "RS232" shows as "232"; a bare "RS" or any other text as it is.
const char* InterfaceText(const char* text) {
    // The tests run left to right and stop at the first mismatch, so a text shorter than two
    // characters is not read past its NUL. The result points into the given text.
    return text[0] == 'R' && text[1] == 'S' && text[2] != '\0' ? text + 2 : text;
}

} // namespace

Page* SerialStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "SERIAL STATUS");
    return page;
}

void SerialStatusPage_Refresh(Page* page, const DisplayState& state) {
    // Static because the labels keep pointing at these buffers after the refresh has returned.
    static char texts[kSerialPortCount][kColumnCount][32];
    for (int port = 0; port < kSerialPortCount; ++port) {
        const PortEntry& entry = state.portTable[port];
        for (int column = 0; column < kColumnCount; ++column) {
            // Settings are numbered from 1 but stored from 0: the interface, setting 2, is read
            // from settings[1].
            const char* setting = entry.settings[kColumns[column].setting - 1];
            if (column == kInterface) setting = InterfaceText(setting);
            // The precision cuts the text to 31 characters, which leaves room for the NUL in the
            // 32 bytes.
            std::snprintf(texts[port][column], sizeof texts[port][column], "%.31s", setting);
            Page_SetText(page, SlotOf(port, column), texts[port][column]);
        }
    }
}
