/*
 * Shows satellite counts, dilution figures and the elevation mask as read-only text. Creation
 * builds the page from kRows and sets the fixed title; each refresh then formats the current
 * DisplayState values into the page's own buffers. The enum ties the parts together, since one
 * number picks both the label's text slot and its buffer in texts.
 */
#include "ScreenSet.h"
#include "StatusPageText.h"

namespace {

enum : int8_t {
    kTitle,
    kGps,
    kGlonass,
    kBeidou,
    kGalileo,
    kHdop,
    kPdop,
    kVdop,
    kElevationMask,
    // Must stay last: it sizes texts, so a slot added after it would index past the end.
    kTextCount
};

const PageRow kRows[] = {
    row::IconTitle(kTitle),
    row::StatusIcon(kStatusIconCell),
    row::Caption(0, 85, 80, 20, "#GPS"),
    row::Value(0, 110, 80, 20, kGps),
    row::Caption(80, 85, 80, 20, "#GLO"),
    row::Value(80, 110, 80, 20, kGlonass),
    row::Caption(160, 85, 80, 20, "#BDS"),
    row::Value(160, 110, 80, 20, kBeidou),
    row::Caption(240, 85, 80, 20, "#GAL"),
    row::Value(240, 110, 80, 20, kGalileo),
    row::Caption(0, 135, 106, 20, "HDOP"),
    row::Value(0, 160, 106, 20, kHdop),
    row::Caption(107, 135, 106, 20, "PDOP"),
    row::Value(107, 160, 106, 20, kPdop),
    row::Caption(214, 135, 106, 20, "VDOP"),
    row::Value(214, 160, 106, 20, kVdop),
    row::Caption(0, 185, 320, 20, "Elevation Mask"),
    row::Value(0, 210, 320, 20, kElevationMask),
    row::Background(),
};
const PageTable kTable = MakePageTable("GnssStatusPage", kRows);

// File-level storage, so the formatted texts outlive the refresh that wrote them.
StatusText texts[kTextCount];

} // namespace

Page* GnssStatusPage_Create() {
    Page* page = Page_Create(kTable);
    Page_SetTextQuiet(page, kTitle, "GNSS STATUS");
    return page;
}

void GnssStatusPage_Refresh(Page* page, const DisplayState& s) {
    // When this returns false nothing is formatted and the labels keep their earlier texts.
    if (!StatusPage_Begin(page, s.gnssIcon)) return;
    StatusPage_Print(page, texts, kGps, "%d", s.satCountGps);
    StatusPage_Print(page, texts, kGlonass, "%d", s.satCountGlonass);
    StatusPage_Print(page, texts, kBeidou, "%d", s.satCountBeidou);
    StatusPage_Print(page, texts, kGalileo, "%d", s.satCountGalileo);
    // Pads to five characters with one decimal, so 0.9 becomes "  0.9" and 12.3 becomes " 12.3".
    StatusPage_Print(page, texts, kHdop, "%5.1f", double(s.dopHorizontal));
    StatusPage_Print(page, texts, kPdop, "%5.1f", double(s.dopPosition));
    StatusPage_Print(page, texts, kVdop, "%5.1f", double(s.dopVertical));
    // Rounds to whole degrees and pads to two characters: 5 gives " 5".
    StatusPage_Print(page, texts, kElevationMask, "%2.0f", double(s.elevationMask));
}
