/*
 * Provides the refresh steps shared by the configuration pages: ConfigPage_Begin stops inactive
 * pages and writes the title, then ConfigPage_SetField runs for each field.
 */
#include "ConfigPage.h"

#include "ScreenThemes.h"

const char kEditModeTitle[] = " EDIT MODE < > ";

bool ConfigPage_Begin(Page* page, int titleSlot, const char* title) {
    if (!Page_IsActive(page)) return false;
    Page_SetText(page, titleSlot, navigation.editMode ? kEditModeTitle : title);
    return true;
}

void ConfigPage_SetField(Page* page, int screen, int field, const char* text) {
    Page_SetTextQuiet(page, field, text);
    Page_SetTheme(page, field,
                  ScreenTheme_For(navigation.focusIndex[screen] == field ? ScreenRole::SelectedField
                                                                         : ScreenRole::ValueText));
    Page_SetText(page, field, text);
}

void CharCells_Fill(CharCells* cells, const char* text) {
    for (int i = 0; i < kCharCellCount; ++i) {
        cells->cells[i][0] = text[i];
        cells->cells[i][1] = '\0';
        // Cells after the NUL keep their old characters, so a reused row must be cleared before a
        // shorter text is filled in.
        if (text[i] == '\0') break;
    }
}
