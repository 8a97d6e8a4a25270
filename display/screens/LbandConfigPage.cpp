// L-band tracking mode, baud and the manual frequency: "1" and "5" fixed,
// then the six edited digits around a fixed ".", then "MHz".

#include "CommandValueLists.h"
#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

enum LbandSlot : int8_t {
    kFieldMode = 0,
    kFieldBaud = 1,
    kFieldFrequency = 2, // six digits, 2..7
    kTitleSlot = 8,
};

const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 135, 320, 20, "Tracking Mode"),
    row::Field(0, 160, 320, 20, kFieldMode),
    row::Caption(0, 185, 160, 20, "Baud"),
    row::Field(0, 210, 160, 20, kFieldBaud),
    row::Caption(160, 185, 160, 20, "Frequency"),
    row::Static(164, 210, 12, 20, "1"),
    row::Static(176, 210, 12, 20, "5"),
    row::Field(188, 210, 12, 20, 2),
    row::Field(200, 210, 12, 20, 3),
    row::Static(212, 210, 12, 20, "."),
    row::Field(224, 210, 12, 20, 4),
    row::Field(236, 210, 12, 20, 5),
    row::Field(248, 210, 12, 20, 6),
    row::Field(260, 210, 12, 20, 7),
    row::Static(272, 210, 48, 20, "MHz"),
    row::Background(),
};

constexpr PageTable kTable = MakePageTable("LbandConfigPage", kRows);

} // namespace

Page* LbandConfigPage_Create() {
    return Page_Create(kTable);
}

void LbandConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, "LBAND CONFIG")) return;
    const LbandEditor& edit = editorValues.lband;

    // " AUTO " or "MANUAL".
    ConfigPage_SetField(page, kConfigLband, kFieldMode,
                        ValueList_Text(kMskModeList, edit.manual != 0 ? 1 : 0));
    // An index the editor let slip outside the list shows nothing rather
    // than handing the label a null text.
    const char* baud = ValueList_Text(kLbandBaudList, edit.baudIndex);
    ConfigPage_SetField(page, kConfigLband, kFieldBaud, baud ? baud : "");

    static char digits[kFrequencyDigitCount][2];
    for (int i = 0; i < kFrequencyDigitCount; ++i) {
        digits[i][0] = static_cast<char>('0' + edit.digits[i]);
        digits[i][1] = '\0';
        ConfigPage_SetField(page, kConfigLband, kFieldFrequency + i, digits[i]);
    }
}
