/*
 * Builds and refreshes a page showing the MSK station, signal, tracking mode and frequency. Create
 * makes the widgets and sets the title once. Refresh turns the DisplayState values into text,
 * using one enumerator for both the buffer and the page slot, and writes nothing when
 * StatusPage_Begin returns false.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t { kTitle, kStation, kSignal, kMode, kFrequency, kTextCount };

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::CaptionSlot(0, 85, 320, 20, kStation),
    row::Value(0, 110, 320, 20, kSignal),
    row::Caption(0, 135, 320, 20, "Tracking Mode"),
    row::Value(0, 160, 320, 20, kMode),
    row::Caption(0, 185, 320, 20, "Frequency"),
    row::Value(0, 210, 320, 20, kFrequency),
    row::Background(),
};
const PageTable kTable = MakePageTable("MskStatusPage", kRows);

StatusText texts[kTextCount];

} // namespace

Page* MskStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "MSK STATUS");
    return page;
}

void MskStatusPage_Refresh(Page* page, const DisplayState& s) {
    if (!StatusPage_Begin(page, s.mskIcon)) return;
    StatusPage_Print(page, texts, kStation, "Station: %d", s.mskStation);
    StatusPage_Print(page, texts, kSignal, "%ddB", s.mskSignal);
    StatusPage_Copy(page, texts, kMode, s.mskMode);
    // The width of five pads short values, so 99.5 shows as " 99.5kHz" and lines up with
    // "300.5kHz".
    StatusPage_Print(page, texts, kFrequency, "%5.1fkHz", double(s.mskFrequencyKhz));
}
