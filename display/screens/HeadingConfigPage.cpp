// The heading offset, one label per character of its "%+07.2f" row.

#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

// The six fields run from 0 without gaps because Refresh loops over them, and each number serves
// as text slot, index into kRowChars and value compared with the focus.
enum HeadingSlot : int8_t {
    kFieldSign = 0,
    kFieldHundreds = 1,
    kFieldTens = 2,
    kFieldUnits = 3,
    kFieldTenths = 4,
    kFieldHundredths = 5,
    kTitleSlot = 6,
};

constexpr int kFieldCount = 6;
// Character of the offset row each field shows; 4 is the ".".
constexpr int kRowChars[kFieldCount] = {0, 1, 2, 3, 5, 6};

const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 85, 320, 20, "Heading Offset"),
    row::Field(118, 110, 12, 20, kFieldSign),
    row::Field(130, 110, 12, 20, kFieldHundreds),
    row::Field(142, 110, 12, 20, kFieldTens),
    row::Field(154, 110, 12, 20, kFieldUnits),
    row::Static(166, 110, 12, 20, "."),
    row::Field(178, 110, 12, 20, kFieldTenths),
    row::Field(190, 110, 12, 20, kFieldHundredths),
    row::Background(),
};

constexpr PageTable kTable = MakePageTable("HeadingConfigPage", kRows, 3, -1);

} // namespace

Page* HeadingConfigPage_Create() {
    return Page_Create(kTable);
}

void HeadingConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, "HEADING CFG")) return;
    static CharCells offset;
    // Cleared first because CharCells_Fill stops at the NUL: after a shorter row, the later labels
    // would otherwise show characters from the previous refresh.
    offset = CharCells{};
    CharCells_Fill(&offset, editorValues.heading.row);
    // An offset of 12.5 is the row "+012.50": fields 0 to 3 show "+", "0", "1", "2", then field 4
    // skips the point and reads character 5, "5", and field 5 reads "0".
    for (int field = 0; field < kFieldCount; ++field)
        ConfigPage_SetField(page, kConfigHeading, field, CharCells_At(offset, kRowChars[field]));
}
