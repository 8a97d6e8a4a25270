// PPS mode and elevation mask.

#include <cstdio>

#include "CommandValueLists.h"
#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

enum GnssSlot : int8_t {
    kFieldPps = 0,
    kFieldElevationMask = 1,
    kTitleSlot = 2,
};

const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 85, 320, 20, "PPS CONTROL"),
    row::Field(0, 110, 320, 20, kFieldPps),
    row::Caption(0, 185, 320, 20, "Elevation Mask"),
    row::Field(0, 210, 320, 20, kFieldElevationMask),
    row::Background(),
};

constexpr PageTable kTable = MakePageTable("GnssConfigPage", kRows);

} // namespace

Page* GnssConfigPage_Create() {
    return Page_Create(kTable);
}

void GnssConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, "GNSS CONFIG")) return;
    const GnssEditor& edit = editorValues.gnss;

    // An index the editor let slip outside the list shows nothing rather
    // than handing the label a null text.
    const char* pps = ValueList_Text(kPpsModeList, edit.ppsIndex);
    ConfigPage_SetField(page, kConfigGnss, kFieldPps, pps ? pps : "");

    static char mask[32];
    std::snprintf(mask, sizeof mask, "%2.0f", static_cast<double>(edit.elevationMask));
    ConfigPage_SetField(page, kConfigGnss, kFieldElevationMask, mask);
}
