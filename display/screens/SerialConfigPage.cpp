// One serial port at a time: its name in the caption bar (field 0), its line
// settings and mode on the row below, and the messages it outputs.

#include "EditorValues.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

// Slots 0 to 24 are editable fields and share their numbers with the configuration screen, so the
// same constant serves as text slot and as field number in ConfigPage_SetField. The row table
// writes the grid fields as the literals 7 to 24; kPortGridFieldCount has to be at least 18, or
// the title would share a slot with the last rates.
enum SerialSlot : int8_t {
    kPortField = 0,
    kStandardField = 1,
    kBaudField = 2,
    kDataBitsField = 3,
    kParityField = 4,
    kStopBitsField = 5,
    kModeField = 6,
    kFirstGridField = 7,
    kTitleSlot = kFirstGridField + kPortGridFieldCount,
    kMessageCaptionSlot,
    kPortFlagSlot, // its label is never shown
};

const char kTitle[] = "SERIAL CONFIG";
const char* const kPortNames[] = {"COM1", "COM2", "COM3"};
const ValueList kPortNameList = {kPortNames, 3};

constexpr int kCaptionRow = 1;

// The cells of the settings row adjoin without gaps: 0 + 42 = 42, 42 + 84 = 126, and so on up to
// 174 + 146 = 320.
constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::CaptionSlot(0, 85, 320, 20, kPortField),
    row::Field(0, 110, 42, 20, kStandardField),
    row::Field(42, 110, 84, 20, kBaudField),
    row::Field(126, 110, 12, 20, kDataBitsField),
    row::Field(138, 110, 12, 20, kParityField),
    row::Field(150, 110, 12, 20, kStopBitsField),
    row::Value(162, 110, 12, 20, kPortFlagSlot, 27, kRowInactive),
    row::Field(174, 110, 146, 20, kModeField),
    row::CaptionSlot(0, 135, 320, 20, kMessageCaptionSlot),
    // (message, rate) pairs, left to right, top to bottom
    row::Field(0, 160, 50, 20, 7),
    row::Field(50, 160, 50, 20, 8),
    row::Field(110, 160, 50, 20, 9),
    row::Field(160, 160, 50, 20, 10),
    row::Field(220, 160, 50, 20, 11),
    row::Field(270, 160, 50, 20, 12),
    row::Field(0, 185, 50, 20, 13),
    row::Field(50, 185, 50, 20, 14),
    row::Field(110, 185, 50, 20, 15),
    row::Field(160, 185, 50, 20, 16),
    row::Field(220, 185, 50, 20, 17),
    row::Field(270, 185, 50, 20, 18),
    row::Field(0, 210, 50, 20, 19),
    row::Field(50, 210, 50, 20, 20),
    row::Field(110, 210, 50, 20, 21),
    row::Field(160, 210, 50, 20, 22),
    row::Field(220, 210, 50, 20, 23),
    row::Field(270, 210, 50, 20, 24),
    row::Background(),
};
// kCaptionRow is a position in kRows, not a slot. A row inserted before the caption would shift
// it, and this check then stops the build.
static_assert(kRows[kCaptionRow].slot == kPortField, "the port caption row");
constexpr PageTable kTable = MakePageTable("SerialConfigPage", kRows);

} // namespace

Page* SerialConfigPage_Create() {
    Page* page = Page_Create(kTable);
    // Needs the built page, and the row index that the assertion above ties to the port field.
    PortPage_CaptionIsFieldZero(page, kCaptionRow);
    return page;
}

void SerialConfigPage_Refresh(Page* page, const DisplayState&) {
    // When this returns false the refresh ends before any field is written.
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    const SerialPortEditor& port = editorValues.serial;
    const int screen = kConfigSerialPorts;
    ConfigPage_SetField(page, screen, kPortField, ConfigList_Text(kPortNameList, port.port));
    ConfigPage_SetField(page, screen, kStandardField,
                        ConfigList_Text(kElectricalStandardList, port.standardIndex));
    ConfigPage_SetField(page, screen, kBaudField, ConfigList_Text(kBaudList, port.baudIndex));
    ConfigPage_SetField(page, screen, kDataBitsField,
                        ConfigList_Text(kDataBitsList, port.dataBitsIndex));
    ConfigPage_SetField(page, screen, kParityField, ConfigList_Text(kParityList, port.parityIndex));
    ConfigPage_SetField(page, screen, kStopBitsField,
                        ConfigList_Text(kStopBitsList, port.stopBitsIndex));
    // The list of modes depends on rtkMode, so the same modeIndex can name another mode once
    // rtkMode changes. The text is kept because the grid needs it too.
    const char* mode = ConfigList_Text(ValueList_SerialModes(port.rtkMode), port.modeIndex);
    ConfigPage_SetField(page, screen, kModeField, mode);
    // The pairs go to the fields from 7 on, a message and then its rate: the first pair takes 7
    // and 8, the second 9 and 10.
    PortGrid_Refresh(page, screen, kFirstGridField, kMessageCaptionSlot, mode, port.pairs);
}
