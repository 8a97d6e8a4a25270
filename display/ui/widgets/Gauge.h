// Co-processor gauge; kept square so that the dial fills the widget.
#pragma once

#include <cstdint>

#include "Theme.h"
#include "Widget.h"

struct Gauge {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*alpha)(void* owner);
    int (*value)(void* owner);
    int (*range)(void* owner);
    int (*major)(void* owner);
    int (*minor)(void* owner);
    uint8_t autoSize; // kAutoSizeWidth / kAutoSizeHeight: the side that may shrink
};

void Gauge_Init(Gauge* gauge);
