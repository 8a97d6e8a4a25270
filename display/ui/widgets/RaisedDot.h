// Round dot standing out of the screen.
#pragma once

#include <cstdint>

#include "Widget.h"

struct RaisedDot {
    Widget base;
    uint32_t (*colour)(void* owner);
};

void RaisedDot_Init(RaisedDot* box);
