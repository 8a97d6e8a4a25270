/*
 * Shows the heading and its accuracy: creation sets the fixed title, and each refresh formats both
 * values into texts, indexed by the same slot numbers as the labels.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t { kTitle, kHeading, kAccuracy, kTextCount };

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::Caption(0, 85, 320, 20, "HEADING"),
    row::Value(0, 110, 320, 20, kHeading),
    row::Caption(0, 135, 320, 20, "HEADING ACCURACY"),
    row::Value(0, 160, 320, 20, kAccuracy),
    row::Background(),
};
const PageTable kTable = MakePageTable("HeadingStatusPage", kRows);

StatusText texts[kTextCount];

} // namespace

Page* HeadingStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "HEADING STATUS");
    return page;
}

void HeadingStatusPage_Refresh(Page* page, const DisplayState& s) {
    if (!StatusPage_Begin(page, s.headingIcon)) return;
    // Sign and zero padding keep the width steady at eight characters: 12.5 becomes "+012.500".
    StatusPage_Print(page, texts, kHeading, "%+08.3f", s.heading);
    // Padded with spaces instead, so 0.25 becomes "  0.250".
    StatusPage_Print(page, texts, kAccuracy, "%7.3f", s.headingAccuracy);
}
