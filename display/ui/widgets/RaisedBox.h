// Bevelled box standing out of the screen.
#pragma once

#include <cstdint>

#include "Widget.h"

struct RaisedBox {
    Widget base;
    int (*radius)(void* owner);
    uint32_t (*colour)(void* owner);
};

void RaisedBox_Init(RaisedBox* box);
