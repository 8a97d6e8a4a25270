// The UHF radio's settings: mode, compatibility and the frequency between
// 410 and 475 MHz, edited digit by digit behind a fixed leading "4".

#include <cstdio>

#include "EditorValues.h"
#include "PortConfigGrid.h"
#include "ScreenSet.h"

namespace {

enum UhfField : int8_t {
    kModeField = 0,
    kCompatField = 1,
    kFirstDigitField = 2, // tens of MHz, units, then four decimals
    kTitleSlot = kFirstDigitField + kFrequencyDigitCount,
};

const char kTitle[] = "UHF CONFIG";
const char kNoCompat[] = "[ No Data ]";

// The digit fields are the literals 2 to 7, placed around the fixed "4" and the point. For
// 433.9250 they hold 3, 3, 9, 2, 5 and 0, and the leading 4 is no field at all.
constexpr PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),    row::Caption(0, 85, 320, 20, "Mode"),
    row::Field(0, 110, 320, 20, kModeField),   row::Caption(1, 135, 320, 20, "Compatibility"),
    row::Field(0, 160, 320, 20, kCompatField), row::Caption(0, 185, 320, 20, "Frequency"),
    row::Static(88, 210, 12, 20, "4"),         row::Field(100, 210, 12, 20, 2),
    row::Field(112, 210, 12, 20, 3),           row::Static(124, 210, 12, 20, "."),
    row::Field(136, 210, 12, 20, 4),           row::Field(148, 210, 12, 20, 5),
    row::Field(160, 210, 12, 20, 6),           row::Field(172, 210, 12, 20, 7),
    row::Static(184, 210, 48, 20, "MHz"),      row::Background(),
};
constexpr PageTable kTable = MakePageTable("UhfConfigPage", kRows, 0, -1);

} // namespace

Page* UhfConfigPage_Create() {
    return Page_Create(kTable);
}

void UhfConfigPage_Refresh(Page* page, const DisplayState& state) {
    // When this returns false, nothing is written.
    if (!ConfigPage_Begin(page, kTitleSlot, kTitle)) return;
    const UhfEditor& uhf = editorValues.uhf;
    ConfigPage_SetField(page, kConfigUhf, kModeField, ConfigList_Text(kUhfModeList, uhf.modeIndex));

    // Entries past the reported count are left over from an older file.
    static char compat[32];
    // Stays in place for a negative index and for one beyond the list.
    const char* compatText = kNoCompat;
    // Both upper limits are needed: the count excludes leftover lines, and the capacity keeps the
    // index inside the table even if the reported count is larger.
    if (uhf.compatIndex >= 0 && uhf.compatIndex < state.uhfCompatCount &&
        uhf.compatIndex < kUhfCompatCapacity) {
        std::snprintf(compat, sizeof compat, "%.31s", state.uhfCompatTable[uhf.compatIndex]);
        compatText = compat;
    }
    ConfigPage_SetField(page, kConfigUhf, kCompatField, compatText);

    // Each digit needs a string of its own, one character and the NUL, because the labels keep
    // pointing at them after the return.
    static char digits[kFrequencyDigitCount][2];
    for (int i = 0; i < kFrequencyDigitCount; ++i) {
        // Works for values 0 to 9, where adding to '0' gives the matching character: 3 becomes
        // "3".
        digits[i][0] = static_cast<char>('0' + uhf.digits[i]);
        digits[i][1] = '\0';
        ConfigPage_SetField(page, kConfigUhf, kFirstDigitField + i, digits[i]);
    }
}
