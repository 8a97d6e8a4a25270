/*
 * Builds a status page with three beams side by side, followed by the tracking mode and the
 * service status. Create makes the widgets from kRows and sets the title once. Refresh copies or
 * formats the current DisplayState values, and writes nothing when StatusPage_Begin returns false.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

// Each tracked beam shows its name in a caption bar and its signal below.
enum : int8_t {
    kTitle,
    kBeamName1,
    kBeamName2,
    kBeamName3,
    kBeamSignal1,
    kBeamSignal2,
    kBeamSignal3,
    kMode,
    kServiceStatus,
    kTextCount
};

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::CaptionSlot(0, 85, 106, 20, kBeamName1),
    row::Value(0, 110, 106, 20, kBeamSignal1),
    row::CaptionSlot(107, 85, 106, 20, kBeamName2),
    row::Value(107, 110, 106, 20, kBeamSignal2),
    row::CaptionSlot(214, 85, 106, 20, kBeamName3),
    row::Value(214, 110, 106, 20, kBeamSignal3),
    row::Caption(0, 135, 320, 20, "Tracking Mode"),
    row::Value(0, 160, 320, 20, kMode),
    row::Caption(0, 185, 320, 20, "Zephran Status"),
    row::Value(0, 210, 320, 20, kServiceStatus),
    row::Background(),
};
const PageTable kTable = MakePageTable("LbandStatusPage", kRows);

// A page slot holds a pointer and no copy, so these buffers have static storage.
StatusText texts[kTextCount];

} // namespace

Page* LbandStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "LBAND STATUS");
    return page;
}

void LbandStatusPage_Refresh(Page* page, const DisplayState& s) {
    if (!StatusPage_Begin(page, s.lbandIcon)) return;
    // Name and signal slots each run consecutively: beam 2 gives kBeamName3 (3) and kBeamSignal3
    // (6). More than three beams would run the names into the signal slots.
    for (int beam = 0; beam < kLbandBeamCount; ++beam) {
        StatusPage_Copy(page, texts, kBeamName1 + beam, s.lbandBeams[beam].name);
        StatusPage_Print(page, texts, kBeamSignal1 + beam, "%ddB-Hz", s.lbandBeams[beam].signal);
    }
    StatusPage_Copy(page, texts, kMode, s.lbandMode);
    StatusPage_Copy(page, texts, kServiceStatus, s.lbandServiceStatus);
}
