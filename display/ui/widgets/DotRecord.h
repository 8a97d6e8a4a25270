// The round dots: centred, radius half the smaller side of the widget, drawn
// flat (Dot), standing out of the screen (RaisedDot) or pressed into it
// (SunkenDot). The three kinds share this record and one implementation
// (DotLooks.cpp); they differ only in their kind id and the bevel drawn.
#pragma once

#include <cstdint>

#include "Widget.h"

struct DotRecord {
    Widget base;
    uint32_t (*colour)(void* owner); // ARGB, default 0xFFFAFAFA
};
