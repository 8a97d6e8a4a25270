// MSK beacon tracking mode and frequency.

#include <cstdio>

#include "CommandValueLists.h"
#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

enum MskSlot : int8_t {
    kFieldMode = 0,
    kFieldFrequency = 1,
    kTitleSlot = 2,
};

const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),       row::Caption(0, 135, 320, 20, "Tracking Mode"),
    row::Field(0, 160, 320, 20, kFieldMode),      row::Caption(0, 185, 320, 20, "Frequency"),
    row::Field(0, 210, 320, 20, kFieldFrequency), row::Background(),
};

// Page_Create keeps the table's address, so the table has to outlive the page.
constexpr PageTable kTable = MakePageTable("MskConfigPage", kRows);

} // namespace

Page* MskConfigPage_Create() {
    return Page_Create(kTable);
}

void MskConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, "MSK CONFIG")) return;
    const MskEditor& edit = editorValues.msk;

    // " AUTO " or "MANUAL".
    ConfigPage_SetField(page, kConfigMsk, kFieldMode,
                        ValueList_Text(kMskModeList, edit.manual != 0 ? 1 : 0));

    // Static because text slots store pointers, and a local buffer would be gone once this call
    // returns.
    static char frequency[32];
    // The editor counts tenths of a kHz, and dividing by 10.0 keeps the decimal: 3005 gives
    // "300.5kHz", while 995 is padded to " 99.5kHz".
    std::snprintf(frequency, sizeof frequency, "%5.1fkHz", edit.frequencyTenths / 10.0);
    ConfigPage_SetField(page, kConfigMsk, kFieldFrequency, frequency);
}
