/*
 * Defines the colour sets and the table that assigns one to each screen role. ScreenTheme_For uses
 * the role's number as the row index, and a compile-time check keeps the rows in that order.
 */
#include "ScreenThemes.h"

const Theme blackTheme = {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x6B6B6B, 0xFF7F3F};
const Theme captionTheme = {0x323242, 0x323242, 0xFFFFFF, 0x323242, 0x323242, 0x323242};
const Theme selectedTheme = {0x212121, 0x151515, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
const Theme lightTheme = {0xEBEBEB, 0xFFFFFF, 0x000000, 0xFAFAFA, 0x717171, 0x2277C7};

namespace {

constexpr ScreenThemeRow kRows[] = {
    {ScreenRole::PageTitle, &blackTheme, "title label of every page"},
    {ScreenRole::PageBackground, &blackTheme, "background panel of every page"},
    {ScreenRole::CaptionBar, &captionTheme, "caption bars and row marks"},
    {ScreenRole::ValueText, nullptr, "value labels, caption texts, unfocused fields"},
    {ScreenRole::SelectedField, &selectedTheme, "focused field of a configuration page"},
};

// The lookup indexes by role, so a row added out of place would colour the
// wrong widgets.
constexpr bool RowsInRoleOrder() {
    // Runs only in the compiler; swapping two rows makes it return false and stops the build.
    for (int i = 0; i < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++i)
        if (static_cast<int>(kRows[i].role) != i) return false;
    return true;
}
static_assert(RowsInRoleOrder(), "kScreenThemes rows must be in ScreenRole order");

} // namespace

// The rows are local to this file, so other code reaches them through this pointer and the count.
const ScreenThemeRow* const kScreenThemes = kRows;
const int kScreenThemeCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// A null theme, as in the ValueText row, goes through Theme_OrCurrent to become the current theme.
// The role is not range-checked.
const Theme* ScreenTheme_For(ScreenRole role) {
    return Theme_OrCurrent(kRows[static_cast<int>(role)].theme);
}
