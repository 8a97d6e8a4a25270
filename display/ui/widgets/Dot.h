// Flat round dot filling the smaller side of the widget.
#pragma once

#include <cstdint>

#include "Widget.h"

struct Dot {
    Widget base;
    uint32_t (*colour)(void* owner);
};

void Dot_Init(Dot* box);
