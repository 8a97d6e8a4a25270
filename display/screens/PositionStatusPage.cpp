/*
 * Shows the position mode, the horizontal and vertical accuracy and the satellite count. Creation
 * lays out the rows and sets the fixed title once; each refresh then formats the changing values
 * into the shared text buffers.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t { kTitle, kMode, kSigmaHorizontal, kSigmaVertical, kSatellites, kTextCount };

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::Caption(0, 85, 320, 20, "MODE"),
    row::Value(0, 110, 320, 20, kMode),
    row::Caption(0, 135, 320, 20, "ACCURACY"),
    row::Value(0, 160, 160, 20, kSigmaHorizontal),
    row::Value(160, 160, 160, 20, kSigmaVertical),
    row::Caption(0, 185, 320, 20, "SATELLITES"),
    row::Value(0, 210, 320, 20, kSatellites),
    row::Background(),
};
const PageTable kTable = MakePageTable("PositionStatusPage", kRows);

// One buffer per slot, indexed by the same numbers as the labels.
StatusText texts[kTextCount];

} // namespace

Page* PositionStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "POSITION STATUS");
    return page;
}

void PositionStatusPage_Refresh(Page* page, const DisplayState& s) {
    // When this returns false, no text is touched.
    if (!StatusPage_Begin(page, s.posIcon)) return;
    StatusPage_Copy(page, texts, kMode, s.positionMode);
    // Width 6 with two decimals keeps the figures aligned: 1.5 gives "  1.50m (H)".
    StatusPage_Print(page, texts, kSigmaHorizontal, "%6.2fm (H)", s.posSigmaHorizontal);
    StatusPage_Print(page, texts, kSigmaVertical, "%6.2fm (V)", s.posSigmaVertical);
    StatusPage_Print(page, texts, kSatellites, "%d", s.posSatellites);
}
