// Filled rectangle with rounded corners.
#pragma once

#include <cstdint>

#include "Widget.h"

struct RoundRect {
    Widget base;
    int (*radius)(void* owner);
    uint32_t (*colour)(void* owner);
};

void RoundRect_Init(RoundRect* box);
