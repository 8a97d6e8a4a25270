#pragma once

// A page is written as a table of rows, one per widget, in order of
// attachment: each row names the widget's kind, its rectangle in the page's
// layout, its font and where its text, theme or picture come from.  Rows
// attach with Widget_AttachFirst, so a later row is drawn earlier; the
// background row comes last and is drawn under everything.

#include <cstdint>

#include "Theme.h"

enum class PartKind : uint8_t {
    Title,      // Label, font 30, blackTheme, centred both ways, height not from the font
    StatusIcon, // Image of an icon cell, scaling mode 1
    Picture,    // Image of an icon cell, default Image properties
    Caption,    // captionTheme Panel with one Label (font 27, centred both ways) filling it
    Value,      // Label, centred horizontally, top-aligned, text from a slot
    Field,      // Value whose theme comes from the theme slot of the same number
    Static,     // Label with a fixed text, centred horizontally, top-aligned
    Text,       // Label with free alignment (status bar, information page)
    Separator,  // ColorPanel, opaque white, radius 1
    Background, // blackTheme Panel over the whole screen
};

// Row options.
constexpr uint8_t kRowInactive = 1u << 0;   // built inactive
constexpr uint8_t kRowAlignLeft = 1u << 1;  // Text: left instead of centred
constexpr uint8_t kRowAlignRight = 1u << 2; // Text: right instead of centred
constexpr uint8_t kRowCentreV = 1u << 3;    // Text: centred vertically instead of top

constexpr int8_t kNoSlot = -1;

struct PageRow {
    PartKind kind;
    int16_t x, y, w, h;
    uint8_t font;     // ROM font of the label
    int8_t slot;      // text slot (Title, Caption with a slot, Value, Field, Text),
                      // icon cell (StatusIcon, Picture); kNoSlot for a fixed text
    const char* text; // fixed text (Caption, Static), nullptr when from a slot
    uint8_t options;
};

// The rows of one page and where its layout sits.
struct PageTable {
    const char* name;
    const PageRow* rows;
    int rowCount;
    int16_t layoutX, layoutY; // position of the page's FixedLayout
};

// Row builders, so that a page table reads like a list of widgets.
namespace row {

constexpr PageRow Title(int16_t x, int16_t y, int16_t w, int16_t h, int8_t slot,
                        uint8_t font = 30) {
    return PageRow{PartKind::Title, x, y, w, h, font, slot, nullptr, 0};
}
// The title beside a status icon.
constexpr PageRow IconTitle(int8_t slot) {
    return Title(48, 35, 270, 50, slot);
}
constexpr PageRow StatusIcon(int8_t cell) {
    return PageRow{PartKind::StatusIcon, 8, 40, 40, 40, 0, cell, nullptr, 0};
}
constexpr PageRow Picture(int16_t x, int16_t y, int16_t w, int16_t h, int8_t cell,
                          uint8_t options = 0) {
    return PageRow{PartKind::Picture, x, y, w, h, 0, cell, nullptr, options};
}
constexpr PageRow Caption(int16_t x, int16_t y, int16_t w, int16_t h, const char* text,
                          uint8_t options = 0) {
    return PageRow{PartKind::Caption, x, y, w, h, 27, kNoSlot, text, options};
}
constexpr PageRow CaptionSlot(int16_t x, int16_t y, int16_t w, int16_t h, int8_t slot,
                              uint8_t options = 0) {
    return PageRow{PartKind::Caption, x, y, w, h, 27, slot, nullptr, options};
}
constexpr PageRow Value(int16_t x, int16_t y, int16_t w, int16_t h, int8_t slot, uint8_t font = 27,
                        uint8_t options = 0) {
    return PageRow{PartKind::Value, x, y, w, h, font, slot, nullptr, options};
}
constexpr PageRow Field(int16_t x, int16_t y, int16_t w, int16_t h, int8_t field, uint8_t font = 27,
                        uint8_t options = 0) {
    return PageRow{PartKind::Field, x, y, w, h, font, field, nullptr, options};
}
constexpr PageRow Static(int16_t x, int16_t y, int16_t w, int16_t h, const char* text,
                         uint8_t font = 27, uint8_t options = 0) {
    return PageRow{PartKind::Static, x, y, w, h, font, kNoSlot, text, options};
}
constexpr PageRow Text(int16_t x, int16_t y, int16_t w, int16_t h, int8_t slot, uint8_t font,
                       uint8_t options) {
    return PageRow{PartKind::Text, x, y, w, h, font, slot, nullptr, options};
}
constexpr PageRow Separator(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t options = 0) {
    return PageRow{PartKind::Separator, x, y, w, h, 0, kNoSlot, nullptr, options};
}
constexpr PageRow Background(uint8_t options = 0) {
    return PageRow{PartKind::Background, 0, 0, 320, 240, 0, kNoSlot, nullptr, options};
}

} // namespace row

template <int N>
constexpr PageTable MakePageTable(const char* name, const PageRow (&rows)[N], int16_t layoutX = 0,
                                  int16_t layoutY = 0) {
    return PageTable{name, rows, N, layoutX, layoutY};
}
