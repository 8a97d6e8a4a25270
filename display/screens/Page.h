#pragma once

// The page record every one of the thirty pages uses: a full-screen root, a
// FixedLayout at the page's offset, one widget per row of its PageTable, and
// the page properties the widgets' callbacks read (text slots, theme slots,
// icon cells).  Everything is allocated once when the page is built.

#include "Bitmap.h"
#include "ColorPanel.h"
#include "FixedLayout.h"
#include "Image.h"
#include "Label.h"
#include "PageRows.h"
#include "Panel.h"
#include "Theme.h"
#include "Widget.h"

constexpr uint32_t kKindPage = 0x5A6E0C31;
// Text slots of one page: the named slots of its rows plus one per fixed text.
constexpr int kPageMaxTextSlots = 160;
constexpr int kPageMaxIconCells = 8;

// The widget of one row.  Caption rows use `panel` and `caption`.
struct PagePart {
    const PageRow* row;
    union {
        Label label;
        Image image;
        ColorPanel colour;
        Panel panel;
    };
    Label caption;
    int textSlot; // slot its label shows, -1 none
};

struct Page {
    Widget root; // first: a Widget* of a page is the page
    FixedLayout layout;
    const PageTable* table;
    PagePart* parts; // one per row, in row order
    int partCount;
    const char** textSlots;
    const Theme** themeSlots; // same numbering as textSlots; nullptr = current theme
    Label** slotLabels;       // the label showing each text slot
    int textSlotCount;
    BitmapCell iconCells[kPageMaxIconCells];
    void* extension; // page-specific record, if any
};

// Builds the page's widgets (not started, root not yet a root).  Text slots
// start as the empty text, icon cells as no bitmap.  `rootSlots` replaces the
// root's slot table (nullptr: the page default, which lays out its layout
// like a FixedLayout).
Page* Page_Create(const PageTable& table, const WidgetSlots* rootSlots = nullptr);

// Ends a page and frees everything Page_Create (and the page's own start)
// allocated.  The program keeps its pages for good; tests build many.
void Page_Destroy(Page* page);

inline Page* Page_Of(Widget* w) {
    return reinterpret_cast<Page*>(w);
}

// The page default slots (root update lays the layout out at its offset).
extern const WidgetSlots Page_DefaultSlots;

// Points a text slot at `text` and runs its label's update once.
void Page_SetText(Page* page, int slot, const char* text);
// The same without the label update.
void Page_SetTextQuiet(Page* page, int slot, const char* text);
const char* Page_Text(const Page* page, int slot);
void Page_SetTheme(Page* page, int slot, const Theme* theme);
void Page_SetIcon(Page* page, int cell, BitmapCell value);

// The widget a row built (the panel of a caption row).
Widget* Page_RowWidget(Page* page, int row);
// The label of a caption row, or the row's label.
Label* Page_RowLabel(Page* page, int row);
void Page_SetRowActive(Page* page, int row, bool active);

inline bool Page_IsActive(const Page* page) {
    return Widget_Has(&page->root, kWidgetActive);
}
