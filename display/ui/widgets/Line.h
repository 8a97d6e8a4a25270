// Straight line from the widget's top-left to its bottom-right corner.
#pragma once

#include <cstdint>

#include "Widget.h"

struct Line {
    Widget base;
    int (*lineWidth)(void* owner);
    uint32_t (*colour)(void* owner);
};

void Line_Init(Line* box);
