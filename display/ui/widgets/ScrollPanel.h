// Viewport over content larger than itself: a drag scrolls the content
// (and lets it coast), bars along the right and bottom edges show where the
// view is.  Children attached to the panel go into its scroll layout.
#pragma once

#include "KineticScroll.h"
#include "ScrollBar.h"
#include "ScrollLayout.h"
#include "Widget.h"

constexpr int16_t kScrollPanelBar = 10; // thickness of each bar

struct ScrollPanel {
    Widget base;
    KineticScroll scroll;
    ScrollLayout view;
    ScrollBar vertical, horizontal;
};

void ScrollPanel_Init(ScrollPanel* panel);
