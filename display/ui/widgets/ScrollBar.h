// Co-processor scroll bar: a thumb of `size` at `value` within `range`,
// under its own touch tag.  Horizontal when wider than high.
#pragma once

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct ScrollBar {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*value)(void* owner);
    int (*size)(void* owner);
    int (*range)(void* owner);
    void (*onPress)(void* owner);
    void (*onRelease)(void* owner);
    TouchTag touch;
};

void ScrollBar_Init(ScrollBar* bar);
