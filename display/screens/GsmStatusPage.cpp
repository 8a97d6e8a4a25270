// The GSM modem: signal, mode and operator, with the modem's status icon.

#include <cstdio>

#include "ScreenBitmaps.h"
#include "ScreenSet.h"

namespace {

// Text slots and icon cells are numbered separately, which is why kTitle and kIcon can both be 0.
enum GsmSlot : int8_t { kTitle, kSignal, kMode, kOperator };
enum GsmCell : int8_t { kIcon };

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kIcon),
    row::Caption(0, 85, 160, 20, "Signal Strength"),
    row::Value(0, 110, 160, 20, kSignal),
    row::Caption(160, 85, 160, 20, "Mode"),
    row::Value(160, 110, 160, 20, kMode),
    row::Caption(1, 135, 320, 20, "Operator"),
    row::Value(0, 160, 320, 20, kOperator),
    row::Background(),
};
const PageTable kTable = MakePageTable("GsmStatusPage", kRows);

} // namespace

Page* GsmStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "GSM STATUS");
    return page;
}

void GsmStatusPage_Refresh(Page* page, const DisplayState& state) {
    // An inactive page skips the icon as well as the formatting.
    if (!Page_IsActive(page)) return;
    Page_SetIcon(page, kIcon, StatusIcon_Select(state.gsmIcon));

    // Static because the page is given pointers to these buffers, which have to outlast the call.
    static char signal[32], mode[32], operatorName[32];
    std::snprintf(signal, sizeof signal, "%ddBm", state.gsmSignalDbm);
    Page_SetText(page, kSignal, signal);
    // The precision of 31 leaves room for the NUL in the 32 byte buffer, so a longer text is cut;
    // it also stops the read after 31 characters.
    std::snprintf(mode, sizeof mode, "%.31s", state.gsmConfig2);
    Page_SetText(page, kMode, mode);
    std::snprintf(operatorName, sizeof operatorName, "%.31s", state.gsmConfig3);
    Page_SetText(page, kOperator, operatorName);
}
