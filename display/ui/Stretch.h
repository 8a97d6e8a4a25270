// Spacer of a LinearLayout: takes a weighted share of the free space.
#pragma once

#include <cstdint>

#include "Widget.h"

struct Stretch {
    Widget base;
    int32_t weight;
};

void Stretch_Init(Stretch* stretch);
