#pragma once

// The pages' colour sets, one row per role: the pages ask for the role
// (title, caption bar, selected field ...) and this table says which theme
// colours it.  blackTheme, captionTheme and selectedTheme are the records
// themselves, for code that names them directly.

#include <cstdint>

#include "Theme.h"

enum class ScreenRole : uint8_t {
    PageTitle,      // the title label of every page
    PageBackground, // the panel under everything else
    CaptionBar,     // caption bar panels and row marks
    ValueText,      // value labels, caption texts and unfocused fields
    SelectedField,  // the focused field of a configuration page
};

struct ScreenThemeRow {
    ScreenRole role;
    const Theme* theme; // nullptr: the current theme
    const char* usedBy;
};

extern const Theme blackTheme;    // black page, white text
extern const Theme captionTheme;  // blue-grey face, white text
extern const Theme selectedTheme; // the default's faces with green text
extern const Theme lightTheme;    // light grey with black text; no page uses it at present

// In role order: kScreenThemes[int(role)].role == role.
extern const ScreenThemeRow* const kScreenThemes;
extern const int kScreenThemeCount;

// The theme a role is drawn in; the current theme for ValueText.
const Theme* ScreenTheme_For(ScreenRole role);
