/*
 * Shows the state of the UHF radio: a status icon, signal strength, mode, compatibility and
 * frequency. The page is built once from its row table, and the refresh then fills it from the
 * display state while it is active. Slot numbers index both the labels and the text buffers.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t {
    kTitle,
    kSignal,
    kMode,
    kCompatibility,
    kFrequency,
    kBaud,
    kFec,
    kChannel,
    kTextCount
};

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::Caption(0, 85, 160, 20, "Signal Strength"),
    row::Value(0, 110, 160, 20, kSignal),
    row::Caption(160, 85, 160, 20, "Mode"),
    row::Value(160, 110, 160, 20, kMode),
    row::Caption(0, 135, 320, 20, "Compatibility"),
    row::Value(0, 160, 320, 20, kCompatibility),
    row::Caption(0, 185, 320, 20, "Frequency"),
    row::Value(0, 210, 320, 20, kFrequency),
    // Built but never shown or written.
    row::Caption(107, 135, 106, 20, "Baud", kRowInactive),
    row::Value(107, 160, 106, 20, kBaud, 27, kRowInactive),
    row::Caption(214, 135, 106, 20, "FEC", kRowInactive),
    row::Value(214, 160, 106, 20, kFec, 27, kRowInactive),
    row::Caption(0, 185, 160, 20, "Channel", kRowInactive),
    row::Value(0, 210, 160, 20, kChannel, 27, kRowInactive),
    row::Background(),
};
const PageTable kTable = MakePageTable("UhfStatusPage", kRows);

const char kNoCompatibility[] = "[ No Data ]";

// One buffer for each slot, indexed by the slot's own number. They outlive the refresh because the
// labels keep pointing at them.
StatusText texts[kTextCount];

} // namespace

Page* UhfStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "UHF STATUS");
    return page;
}

void UhfStatusPage_Refresh(Page* page, const DisplayState& s) {
    if (!StatusPage_Begin(page, s.uhfIcon)) return;
    // A signal of -71.5 reads "-71.5dBm".
    StatusPage_Print(page, texts, kSignal, "%5.1fdBm", double(s.uhfSignalDbm));
    StatusPage_Copy(page, texts, kMode, s.uhfMode);
    // The table line is shown in place, not copied.
    bool known = s.uhfCompatIndex >= 0 && s.uhfCompatIndex < kUhfCompatCapacity;
    // The label keeps the pointer, so the table has to stay in place while the page shows it. An
    // index outside the table selects the fixed text.
    Page_SetText(page, kCompatibility,
                 known ? s.uhfCompatTable[s.uhfCompatIndex] : kNoCompatibility);
    // Four decimals are printed, so 433.925 reads "433.9250MHz".
    StatusPage_Print(page, texts, kFrequency, "%8.4fMHz", double(s.uhfFrequencyMhz));
}
