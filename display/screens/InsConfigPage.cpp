// The twelve INS offsets as four rows of three values.  Each value is a
// sign, three integer digits, a fixed "." and three decimals, one label per
// character of its "%+08.3f" row.  The rotation row ("R") edits only two
// decimals: its third-decimal labels are not fields and stay hidden.

#include <array>

#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

constexpr int kFieldCount = 81;
constexpr int8_t kTitleSlot = kFieldCount;
constexpr int8_t kHiddenDecimalSlot = kTitleSlot + 1; // the three hidden labels

// Where each value sits and its first field.  The label pitch is 12 pixels:
// sign, three digits, ".", three decimals.
struct InsValue {
    int16_t x, y;
    int8_t firstField;
    int8_t decimalFields;    // 3, or 2 on the rotation row
    int8_t thirdDecimalSlot; // text slot of a hidden third decimal
};

constexpr int kLabelPitch = 12;
constexpr int kValueCount = kInsOffsetCount;
constexpr InsValue kValues[kValueCount] = {
    // row "1"
    {19, 101, 0, 3, kNoSlot},
    {121, 101, 7, 3, kNoSlot},
    {224, 101, 14, 3, kNoSlot},
    // row "2"
    {19, 130, 21, 3, kNoSlot},
    {121, 130, 28, 3, kNoSlot},
    {224, 130, 35, 3, kNoSlot},
    // row "R"
    {19, 186, 42, 2, kHiddenDecimalSlot},
    {121, 186, 48, 2, kHiddenDecimalSlot + 1},
    {224, 186, 54, 2, kHiddenDecimalSlot + 2},
    // row "P"
    {19, 214, 60, 3, kNoSlot},
    {121, 214, 67, 3, kNoSlot},
    {224, 214, 74, 3, kNoSlot},
};

constexpr PageRow kHeadRows[] = {
    row::Title(0, 35, 320, 30, kTitleSlot, 29),
    row::Caption(0, 73, 320, 20, "Antenna Lever Arm XYZ (m)"),
    row::Caption(0, 102, 16, 18, "1"),
    row::Caption(0, 132, 16, 17, "2"),
    row::Caption(0, 159, 320, 20, "Rotation (deg), Position XYZ (m) Offsets"),
    row::Caption(0, 188, 16, 18, "R"),
    row::Caption(0, 216, 16, 18, "P"),
};
constexpr int kHeadRowCount = sizeof kHeadRows / sizeof kHeadRows[0];

// Characters of a value's row: sign 0, digits 1..3, "." 4, decimals 5..7.
constexpr int kLabelsPerValue = 8;
constexpr int kRowCount = kHeadRowCount + kValueCount * kLabelsPerValue + 1;

constexpr std::array<PageRow, kRowCount> BuildRows() {
    std::array<PageRow, kRowCount> rows{};
    int n = 0;
    for (const PageRow& r : kHeadRows)
        rows[n++] = r;
    for (const InsValue& v : kValues) {
        int8_t field = v.firstField;
        for (int c = 0; c < kLabelsPerValue; ++c) {
            const int16_t x = static_cast<int16_t>(v.x + c * kLabelPitch);
            if (c == 4)
                rows[n++] = row::Static(x, v.y, 12, 20, ".");
            else if (c == 7 && v.decimalFields == 2)
                rows[n++] = row::Value(x, v.y, 12, 20, v.thirdDecimalSlot, 27, kRowInactive);
            else
                rows[n++] = row::Field(x, v.y, 12, 20, field++);
        }
    }
    rows[n++] = row::Background();
    return rows;
}

constexpr std::array<PageRow, kRowCount> kRows = BuildRows();
constexpr PageTable kTable{"InsConfigPage", kRows.data(), kRowCount, 1, 0};

} // namespace

Page* InsConfigPage_Create() {
    return Page_Create(kTable);
}

void InsConfigPage_Refresh(Page* page, const DisplayState&) {
    if (!ConfigPage_Begin(page, kTitleSlot, "INS CONFIG")) return;
    static CharCells values[kValueCount];
    for (int i = 0; i < kValueCount; ++i) {
        const InsValue& v = kValues[i];
        CharCells& cells = values[i];
        cells = CharCells{};
        CharCells_Fill(&cells, editorValues.ins.rows[i]);
        int field = v.firstField;
        for (int c = 0; c < kLabelsPerValue; ++c) {
            if (c == 4) continue;
            if (c == 7 && v.decimalFields == 2)
                Page_SetText(page, v.thirdDecimalSlot, CharCells_At(cells, c));
            else
                ConfigPage_SetField(page, kConfigIns, field++, CharCells_At(cells, c));
        }
    }
}
