// Bevelled panel in a given ARGB colour.
#pragma once

#include <cstdint>

#include "Widget.h"

struct ColorPanel {
    Widget base;
    uint32_t (*colour)(void* owner);
    int (*radius)(void* owner);
    int (*sunken)(void* owner);
};

void ColorPanel_Init(ColorPanel* panel);
