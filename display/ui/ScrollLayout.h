// Viewport over children larger than itself: clamps the scroll position to
// the range the alignment allows and moves the children's subtrees.
#pragma once

#include <cstdint>

#include "Widget.h"

struct ScrollLayout {
    Widget base;
    int16_t minScrollX, maxScrollX, minScrollY, maxScrollY; // computed
    int16_t scrollX, scrollY; // written by the owner or a kinetic controller
    uint8_t alignment;        // bits 0-1 horizontal, bits 2-3 vertical
    uint8_t pad;
    uint8_t clip;
    void (*onScrollX)(void* owner, int16_t x);
    void (*onScrollY)(void* owner, int16_t y);
    int16_t watchedScrollX, watchedScrollY;
    uint8_t watchedAlignment;
};

void ScrollLayout_Init(ScrollLayout* layout);
