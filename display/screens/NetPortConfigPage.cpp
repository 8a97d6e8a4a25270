// One network port at a time: its name in the caption bar (field 0), then on
// one small-font row the protocol, the remote end and the mode, and below
// them the messages it outputs.

#include "EditorValues.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

// kRows writes slots 2 to 18 and 20 to 37 as plain numbers, so renumbering here means changing the
// rows too. The title and message caption come after the grid fields because they are not editable
// fields.
enum NetPortSlot : int8_t {
    kPortField = 0,
    kProtocolField = 1,
    kFirstAddressField = 2, // twelve octet digits
    kFirstPortDigitField = kFirstAddressField + kOctetDigitCount,
    kModeField = 19,
    kFirstGridField = 20,
    kTitleSlot = kFirstGridField + kPortGridFieldCount,
    kMessageCaptionSlot,
};
constexpr int kPortDigitCount = 5;
constexpr int kFirstPortColumn = 16;
// Twelve octet digits from slot 2 end at 13 and the port digits take 14 to 18, so the mode has to
// be 19.
static_assert(kFirstPortDigitField + kPortDigitCount == kModeField, "fields of the first row");

const char kTitle[] = "NET PORT CONFIG";
const char* const kPortNames[] = {"ICOM1", "ICOM2", "ICOM3"};
const ValueList kPortNameList = {kPortNames, 3};
// Position of TCP in kNetworkProtocolList. Refresh treats every other index as UDP.
constexpr int kProtocolTcp = 0;

// An index into kRows, not a slot number, so it depends on the order of the rows.
constexpr int kCaptionRow = 1;
constexpr uint8_t kSmall = 26; // the whole first row

constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::CaptionSlot(0, 85, 320, 20, kPortField),
    row::Field(0, 113, 34, 20, kProtocolField, kSmall),
    // remote end: four octets, then the port
    row::Field(44, 113, 9, 20, 2, kSmall),
    row::Field(53, 113, 9, 20, 3, kSmall),
    row::Field(62, 113, 9, 20, 4, kSmall),
    row::Static(71, 113, 4, 20, ".", kSmall),
    row::Field(75, 113, 9, 20, 5, kSmall),
    row::Field(84, 113, 9, 20, 6, kSmall),
    row::Field(93, 113, 9, 20, 7, kSmall),
    row::Static(102, 113, 4, 20, ".", kSmall),
    row::Field(106, 113, 9, 20, 8, kSmall),
    row::Field(115, 113, 9, 20, 9, kSmall),
    row::Field(124, 113, 9, 20, 10, kSmall),
    row::Static(133, 113, 4, 20, ".", kSmall),
    row::Field(137, 113, 9, 20, 11, kSmall),
    row::Field(146, 113, 9, 20, 12, kSmall),
    row::Field(155, 113, 9, 20, 13, kSmall),
    row::Field(174, 113, 9, 20, 14, kSmall),
    row::Field(183, 113, 9, 20, 15, kSmall),
    row::Field(192, 113, 9, 20, 16, kSmall),
    row::Field(201, 113, 9, 20, 17, kSmall),
    row::Field(210, 113, 9, 20, 18, kSmall),
    row::Field(219, 113, 101, 20, kModeField, kSmall),
    row::CaptionSlot(0, 135, 320, 20, kMessageCaptionSlot),
    // (message, rate) pairs, left to right, top to bottom
    row::Field(0, 160, 50, 20, 20),
    row::Field(50, 160, 50, 20, 21),
    row::Field(110, 160, 50, 20, 22),
    row::Field(160, 160, 50, 20, 23),
    row::Field(220, 160, 50, 20, 24),
    row::Field(270, 160, 50, 20, 25),
    row::Field(0, 185, 50, 20, 26),
    row::Field(50, 185, 50, 20, 27),
    row::Field(110, 185, 50, 20, 28),
    row::Field(160, 185, 50, 20, 29),
    row::Field(220, 185, 50, 20, 30),
    row::Field(270, 185, 50, 20, 31),
    row::Field(0, 210, 50, 20, 32),
    row::Field(50, 210, 50, 20, 33),
    row::Field(110, 210, 50, 20, 34),
    row::Field(160, 210, 50, 20, 35),
    row::Field(220, 210, 50, 20, 36),
    row::Field(270, 210, 50, 20, 37),
    row::Background(),
};
// Stops the build if a row is inserted ahead of the port caption, which would make Create pass the
// wrong row to PortPage_CaptionIsFieldZero.
static_assert(kRows[kCaptionRow].slot == kPortField, "the port caption row");
constexpr PageTable kTable = MakePageTable("NetPortConfigPage", kRows);

} // namespace

Page* NetPortConfigPage_Create() {
    Page* page = Page_Create(kTable);
    PortPage_CaptionIsFieldZero(page, kCaptionRow);
    return page;
}

void NetPortConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    const NetworkPortEditor& port = editorValues.networkPort;
    const int screen = kConfigNetworkPorts;
    ConfigPage_SetField(page, screen, kPortField, ConfigList_Text(kPortNameList, port.port));
    ConfigPage_SetField(page, screen, kProtocolField,
                        ConfigList_Text(kNetworkProtocolList, port.protocolIndex));

    // Static because the slots keep pointers to the digit texts after this call returns.
    static CharCells remote;
    ConfigCells_Fill(&remote, port.remote, sizeof port.remote);
    for (int i = 0; i < kOctetDigitCount; ++i)
        ConfigPage_SetField(page, screen, kFirstAddressField + i,
                            CharCells_At(remote, kOctetDigitColumns[i]));
    for (int i = 0; i < kPortDigitCount; ++i)
        ConfigPage_SetField(page, screen, kFirstPortDigitField + i,
                            CharCells_At(remote, kFirstPortColumn + i));

    // The list of modes depends on rtkMode, so the same modeIndex can stand for different modes.
    // The resulting text is also handed to the message grid below.
    const char* mode = ConfigList_Text(ValueList_NetworkModes(port.rtkMode), port.modeIndex);
    ConfigPage_SetField(page, screen, kModeField, mode);
    PortGrid_Refresh(page, screen, kFirstGridField, kMessageCaptionSlot, mode, port.pairs);

    // A TCP port's remote address is not used: only its port digits show.
    const bool udp = port.protocolIndex != kProtocolTcp;
    // The digits were filled above for either protocol, so a switch to UDP shows the current
    // address at once. Each of slots 2 to 13 belongs to one field row, so slotLabels leads to the
    // very widget that row built.
    for (int i = 0; i < kOctetDigitCount; ++i)
        Widget_SetActive(&page->slotLabels[kFirstAddressField + i]->base, udp);
}
