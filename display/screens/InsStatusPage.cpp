#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t { kTitle, kAzimuth, kPitch, kRoll, kTextCount };

// The whole page is drawn 4 pixels right of and 2 above its rows.
const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitle),
    row::StatusIcon(kStatusIconCell),
    row::Caption(0, 85, 106, 20, "Azimuth"),
    row::Value(0, 110, 106, 20, kAzimuth),
    row::Caption(107, 85, 106, 20, "Pitch"),
    row::Value(107, 110, 106, 20, kPitch),
    row::Caption(214, 85, 106, 20, "Roll"),
    row::Value(214, 110, 106, 20, kRoll),
    row::Background(),
};
const PageTable kTable = MakePageTable("InsStatusPage", kRows, 4, -2);

// Angles keep at most 7 characters: a longer one loses its last digits.
constexpr size_t kAngleTextSize = 8;
char texts[kTextCount][kAngleTextSize];

void SetAngle(Page* page, int slot, const char* format, float degrees) {
    // Quiet: these labels are not updated after a new text.
    Page_SetTextQuiet(page, slot, StatusText_Print(texts[slot], kAngleTextSize, format, degrees));
}

} // namespace

Page* InsStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "INS");
    return page;
}

void InsStatusPage_Refresh(Page* page, const DisplayState& s) {
    if (!StatusPage_Begin(page, s.insIcon)) return;
    SetAngle(page, kAzimuth, "%07.3f", s.insAzimuth);
    SetAngle(page, kPitch, "%+07.3f", s.insPitch);
    SetAngle(page, kRoll, "%+07.3f", s.insRoll);
}
