// Bevelled box pressed into the screen.
#pragma once

#include <cstdint>

#include "Widget.h"

struct SunkenBox {
    Widget base;
    int (*radius)(void* owner);
    uint32_t (*colour)(void* owner);
};

void SunkenBox_Init(SunkenBox* box);
