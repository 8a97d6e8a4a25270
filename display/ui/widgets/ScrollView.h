// A framed column that scrolls: children attached to the view stack top to
// bottom in the order they were attached (Widget_AttachFirst), as wide as
// the view, and when together they are taller than the
// view a drag scrolls them (and lets them coast).  Built around a
// ScrollPanel, whose bars show the position.
#pragma once

#include <cstdint>

#include "LinearLayout.h"
#include "ScrollPanel.h"
#include "Theme.h"
#include "Widget.h"

constexpr int16_t kScrollViewFrame = 3; // sunken frame round the panel

struct ScrollView {
    Widget base;
    const Theme* (*theme)(void* owner);
    ScrollPanel panel;
    LinearLayout column; // the child container; its height follows its children
};

void ScrollView_Init(ScrollView* view);
