// The three screen-saver pages: signal icon, date and small battery on black,
// the same content at three heights so that it moves around the panel.

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ScreenBitmaps.h"
#include "ScreenSet.h"

namespace {

// Text slots and icon cells are numbered separately, so both enums start at 0.
enum SaverText : int8_t { kDateText };
enum SaverCell : int8_t { kSignalCell, kBatteryCell };

// The group spans x 92 to 228 and is centred on y 120, the middle of the 320 by 240 screen. The
// low and high tables shift every row but the background by 30 pixels down or up; a change to one
// layout needs the same change in the others.
constexpr PageRow kMiddleRows[] = {
    row::Picture(92, 105, 24, 30, kSignalCell),
    row::Text(120, 110, 80, 20, kDateText, 27, kRowCentreV),
    row::Picture(204, 105, 24, 30, kBatteryCell),
    row::Background(),
};
constexpr PageRow kLowRows[] = {
    row::Picture(92, 135, 24, 30, kSignalCell),
    row::Text(120, 140, 80, 20, kDateText, 27, kRowCentreV),
    row::Picture(204, 135, 24, 30, kBatteryCell),
    row::Background(),
};
constexpr PageRow kHighRows[] = {
    row::Picture(92, 75, 24, 30, kSignalCell),
    row::Text(120, 80, 80, 20, kDateText, 27, kRowCentreV),
    row::Picture(204, 75, 24, 30, kBatteryCell),
    row::Background(),
};

constexpr PageTable kMiddleTable = MakePageTable("ScreenSaverPageMiddle", kMiddleRows);
constexpr PageTable kLowTable = MakePageTable("ScreenSaverPageLow", kLowRows);
constexpr PageTable kHighTable = MakePageTable("ScreenSaverPageHigh", kHighRows);

} // namespace

Page* ScreenSaverPageMiddle_Create() {
    return Page_Create(kMiddleTable);
}

Page* ScreenSaverPageLow_Create() {
    return Page_Create(kLowTable);
}

Page* ScreenSaverPageHigh_Create() {
    return Page_Create(kHighTable);
}

// Updates all three pages whatever the saver phase, so each already has current content when its
// turn comes.
void ScreenSaver_Refresh(Page* middle, Page* low, Page* high, const DisplayState& state) {
    static char dateText[32];
    // The date is what follows the time: everything after the first space.
    const char* space = std::strchr(state.dateTime, ' ');
    // "12:30:00 5 May" gives "5 May", later spaces being kept; a text without a space is shown
    // whole.
    const char* date = space ? space + 1 : state.dateTime;
    // At most 31 characters are copied, which with the NUL fill the buffer.
    std::snprintf(dateText, sizeof dateText, "%.31s", date);

    const BitmapCell battery =
        SmallBatteryIcon_Select(state.batteryPercent, state.batteryLowPercent);
    const BitmapCell signal = SignalIcon_Select(state.gnssIcon);
    // One loop serves all three because their tables use the same slot and cell numbers.
    for (Page* page : {middle, low, high}) {
        Page_SetIcon(page, kBatteryCell, battery);
        Page_SetIcon(page, kSignalCell, signal);
        Page_SetText(page, kDateText, dateText);
    }
}
