// Round dot pressed into the screen.
#pragma once

#include <cstdint>

#include "Widget.h"

struct SunkenDot {
    Widget base;
    uint32_t (*colour)(void* owner);
};

void SunkenDot_Init(SunkenDot* box);
