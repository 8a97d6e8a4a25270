// A list of text rows that the owner supplies (a count and the text of each
// row): a drag scrolls it and lets it coast, a tap on a row selects it, and
// a bar along the right edge shows where the view is.  Only the rows in
// sight are drawn, by a few row labels that move along, so a list may be
// long.
#pragma once

#include <cstdint>

#include "KineticScroll.h"
#include "Label.h"
#include "ScrollBar.h"
#include "Theme.h"
#include "Widget.h"

constexpr int kScrollListRows = 16;    // at most this many rows in sight at once
constexpr int16_t kScrollListBar = 10; // width of the bar
constexpr int16_t kScrollListIndent = 6;

struct ScrollList;

struct ScrollListRow {
    Label label;
    ScrollList* list;
    int32_t index;
};

struct ScrollList {
    Widget base;
    const Theme* (*theme)(void* owner); // selection: primary, separators: secondary
    int (*font)(void* owner);
    int (*rowHeight)(void* owner);
    int32_t (*count)(void* owner);
    const char* (*text)(void* owner, int32_t row);
    void (*onSelect)(void* owner, int32_t row);
    KineticScroll scroll;
    ScrollBar bar;
    ScrollListRow rows[kScrollListRows];
    int32_t scrollY;  // pixels of the list above the top of the view
    int32_t selected; // -1: none
};

void ScrollList_Init(ScrollList* list);
// The row under a point of the view, or -1.
int32_t ScrollList_RowAt(const ScrollList* list, int16_t y);
