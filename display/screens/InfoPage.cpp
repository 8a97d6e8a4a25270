// The information page: a title, a status icon and six lines of free text,
// all pushed by the service with "@info_screen".

#include "ScreenBitmaps.h"
#include "ScreenSet.h"

namespace {

enum InfoText : int8_t { kLine1, kLine2, kLine3, kLine4, kLine5, kLine6, kLine7 };
enum InfoCell : int8_t { kStatusCell };

constexpr PageRow kRows[] = {
    row::Title(48, 35, 226, 50, kLine1),
    row::StatusIcon(kStatusCell),
    row::Text(0, 85, 320, 20, kLine2, 27, kRowCentreV),
    row::Text(0, 110, 320, 20, kLine3, 27, 0),
    row::Text(0, 135, 320, 20, kLine4, 27, kRowCentreV),
    row::Text(0, 160, 320, 20, kLine5, 27, 0),
    row::Text(0, 185, 320, 20, kLine6, 27, kRowCentreV),
    row::Text(0, 210, 320, 20, kLine7, 27, 0),
    row::Background(),
};
constexpr PageTable kTable = MakePageTable("InfoPage", kRows);

static_assert(kLine7 + 1 == kInfoScreenLineCount, "one label per information line");

} // namespace

Page* InfoPage_Create() {
    return Page_Create(kTable);
}

void InfoPage_Refresh(Page* page, const DisplayState& state) {
    if (!Page_IsActive(page)) return;
    Page_SetIcon(page, kStatusCell, StatusIcon_Select(state.infoScreenIcon));
    // The lines live in frameState for the life of the process: no copy.
    for (int line = 0; line < kInfoScreenLineCount; ++line)
        Page_SetText(page, line, state.infoScreenLines[line]);
}
