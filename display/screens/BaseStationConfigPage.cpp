// The base station's own position: latitude, longitude and height, each a
// sign and a row of digits around a fixed ".".

#include "EditorValues.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

// The sign slots also mark where each number's fields begin and end. Refresh subtracts neighbours
// to get the field counts: 10 - 0 = 10 for latitude, 21 - 10 = 11 for longitude and 29 - 21 = 8
// for height. Adding a digit therefore means moving every later slot.
enum BaseStationSlot : int8_t {
    kLatitudeSign = 0,   // then 2 + 7 digits
    kLongitudeSign = 10, // then 3 + 7 digits
    kHeightSign = 21,    // then 4 + 3 digits
    kTitleSlot = 29,
};

const char kTitle[] = "BASE STATION CFG";

// The "." labels take up a 12 pixel column but no slot, so numbering runs on across them: in the
// latitude row slot 2 is at x 118, the point at 130 and slot 3 at 142.
constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 85, 320, 20, "Latitude"),
    row::Field(94, 110, 12, 20, kLatitudeSign),
    row::Field(106, 110, 12, 20, 1),
    row::Field(118, 110, 12, 20, 2),
    row::Static(130, 110, 12, 20, "."),
    row::Field(142, 110, 12, 20, 3),
    row::Field(154, 110, 12, 20, 4),
    row::Field(166, 110, 12, 20, 5),
    row::Field(178, 110, 12, 20, 6),
    row::Field(190, 110, 12, 20, 7),
    row::Field(202, 110, 12, 20, 8),
    row::Field(214, 110, 12, 20, 9),
    row::Caption(0, 135, 320, 20, "Longitude"),
    row::Field(88, 160, 12, 20, kLongitudeSign),
    row::Field(100, 160, 12, 20, 11),
    row::Field(112, 160, 12, 20, 12),
    row::Field(124, 160, 12, 20, 13),
    row::Static(136, 160, 12, 20, "."),
    row::Field(148, 160, 12, 20, 14),
    row::Field(160, 160, 12, 20, 15),
    row::Field(172, 160, 12, 20, 16),
    row::Field(184, 160, 12, 20, 17),
    row::Field(196, 160, 12, 20, 18),
    row::Field(208, 160, 12, 20, 19),
    row::Field(220, 160, 12, 20, 20),
    row::Caption(0, 185, 320, 20, "Height MSL (m)"),
    row::Field(106, 210, 12, 20, kHeightSign),
    row::Field(118, 210, 12, 20, 22),
    row::Field(130, 210, 12, 20, 23),
    row::Field(142, 210, 12, 20, 24),
    row::Field(154, 210, 12, 20, 25),
    row::Static(166, 210, 12, 20, "."),
    row::Field(178, 210, 12, 20, 26),
    row::Field(190, 210, 12, 20, 27),
    row::Field(202, 210, 12, 20, 28),
    row::Background(),
};
constexpr PageTable kTable = MakePageTable("BaseStationConfigPage", kRows, 3, -1);

// A number row's fields show its characters in order, skipping its ".".
void SetRowFields(Page* page, int firstField, int fieldCount, int pointColumn,
                  const CharCells& cells) {
    for (int i = 0; i < fieldCount; ++i) {
        // Fields before the point map straight to their column and later ones shift by one: with
        // pointColumn 3, field 2 reads column 2 and field 3 reads column 4.
        const int column = i < pointColumn ? i : i + 1;
        ConfigPage_SetField(page, kConfigBaseStation, firstField + i, CharCells_At(cells, column));
    }
}

} // namespace

Page* BaseStationConfigPage_Create() {
    return Page_Create(kTable);
}

void BaseStationConfigPage_Refresh(Page* page, const DisplayState&) {
    // On an inactive page this returns before any cell or field is touched.
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    const BaseStationEditor& base = editorValues.baseStation;
    // Static because the fields are handed pointers into these cells, which must not die with the
    // call.
    static CharCells latitude, longitude, height;
    ConfigCells_Fill(&latitude, base.latitude, sizeof base.latitude);
    ConfigCells_Fill(&longitude, base.longitude, sizeof base.longitude);
    ConfigCells_Fill(&height, base.height, sizeof base.height);
    // The 3, 4 and 5 passed here are the point's column, the sign plus 2, 3 or 4 integer digits. A
    // wrong value would show the "." in a digit field and drop a digit.
    SetRowFields(page, kLatitudeSign, kLongitudeSign - kLatitudeSign, 3, latitude);
    SetRowFields(page, kLongitudeSign, kHeightSign - kLongitudeSign, 4, longitude);
    SetRowFields(page, kHeightSign, kTitleSlot - kHeightSign, 5, height);
}
