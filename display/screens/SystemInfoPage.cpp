// The receiver's identity: model, software and firmware versions and the
// correction service code.

#include <cstdio>

#include "ScreenSet.h"

namespace {

enum InfoSlot : int8_t { kTitle, kModel, kSoftware, kFirmware, kPacCode };

const PageRow kRows[] = {
    row::Title(0, 35, 316, 50, kTitle),           row::Caption(0, 85, 320, 20, "Model"),
    row::Value(0, 110, 320, 20, kModel),          row::Caption(0, 135, 160, 20, "Software"),
    row::Value(0, 163, 160, 20, kSoftware, 26),   row::Caption(160, 135, 160, 20, "Firmware"),
    row::Value(160, 163, 160, 20, kFirmware, 26), row::Caption(0, 185, 320, 20, "PAC Code"),
    row::Value(0, 210, 320, 20, kPacCode),        row::Background(),
};
const PageTable kTable = MakePageTable("SystemInfoPage", kRows);

} // namespace

Page* SystemInfoPage_Create() {
    Page* page = Page_Create(kTable);
    // The title is set once here; the refresh does not write it.
    Page_SetTextQuiet(page, kTitle, "SYSTEM INFO");
    return page;
}

void SystemInfoPage_Refresh(Page* page, const DisplayState& state) {
    // Static because the labels keep pointing at the buffers. Each holds 31 characters and the
    // NUL, and the precision in the formats cuts longer values to fit.
    static char model[32], software[32], firmware[32], pacCode[32];
    std::snprintf(model, sizeof model, "%.31s", state.gnssModel);
    Page_SetText(page, kModel, model);
    // The captions decide what the numbered details mean here: gnssDetail2 stands under Software
    // and gnssDetail3 under Firmware, so exchanging the two would mislabel both versions.
    std::snprintf(software, sizeof software, "%.31s", state.gnssDetail2);
    Page_SetText(page, kSoftware, software);
    std::snprintf(firmware, sizeof firmware, "%.31s", state.gnssDetail3);
    Page_SetText(page, kFirmware, firmware);
    // correctionInfo is what stands under the PAC Code caption.
    std::snprintf(pacCode, sizeof pacCode, "%.31s", state.correctionInfo);
    Page_SetText(page, kPacCode, pacCode);
}
