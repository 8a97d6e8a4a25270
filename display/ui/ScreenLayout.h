// Gives every child, active or not, the whole screen.
#pragma once

#include "Widget.h"

struct ScreenLayout {
    Widget base;
};

void ScreenLayout_Init(ScreenLayout* layout);
