// Touchable region: draws its content under its own tag and reports press,
// release and tap to the owner.
#pragma once

#include "Touch.h"
#include "Widget.h"

struct TouchArea {
    Widget base;
    void (*content)(void* owner);
    void (*onRelease)(void* owner);
    void (*onPress)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
};

void TouchArea_Init(TouchArea* area);
