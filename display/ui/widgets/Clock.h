// Co-processor analogue clock face.
#pragma once

#include "Theme.h"
#include "Widget.h"

// The widget must stay the first member, because Render casts the Widget pointer straight to
// Clock.
struct Clock {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*hours)(void* owner);
    int (*minutes)(void* owner);
    int (*seconds)(void* owner);
    int (*milliseconds)(void* owner);
};

void Clock_Init(Clock* clock);
