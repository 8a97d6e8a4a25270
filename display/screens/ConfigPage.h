#pragma once

// The steps every configuration page's refresh shares: the title (the edit
// mode title while editing), each field's text and theme (green for the
// focused field), and the one-character cells that digit labels show.

#include "NavigationState.h"
#include "Page.h"

extern const char kEditModeTitle[]; // " EDIT MODE < > "

// Common step 1 and 2: false when the page is inactive (nothing to do);
// otherwise writes the title slot and returns true.
bool ConfigPage_Begin(Page* page, int titleSlot, const char* title);

// Common steps 3 and 4 for one field: text slot `field` shows `text`, its
// theme slot is selectedTheme when the screen's focus is on it, the current
// theme otherwise, and the label's update runs.
void ConfigPage_SetField(Page* page, int screen, int field, const char* text);

// A row of one-character texts, so that each digit label shows one character
// of an editing row without allocating.
constexpr int kCharCellCount = 22;
struct CharCells {
    char cells[kCharCellCount][2];
};

// Copies `text` into the cells (character, NUL), stopping after its NUL.
void CharCells_Fill(CharCells* cells, const char* text);
inline const char* CharCells_At(const CharCells& cells, int index) {
    return cells.cells[index];
}
