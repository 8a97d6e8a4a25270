// Rectangle shaded from one colour to another along an angle.
#pragma once

#include <cstdint>

#include "Widget.h"

struct GradientBox {
    Widget base;
    uint32_t (*colour0)(void* owner);
    uint32_t (*colour1)(void* owner);
    float (*angle)(void* owner);
};

void GradientBox_Init(GradientBox* box);
