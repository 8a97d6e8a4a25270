// Text that acts as a button: the whole widget rectangle is touchable and
// the caption turns to the primary colour while the finger is on it.
#pragma once

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct LabelButton {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    const char* (*caption)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
};

void LabelButton_Init(LabelButton* button);
