// Round option mark (a bevelled dot, filled while selected) with a caption to its right.
// A tap is reported to the owner, which decides the selection.
#pragma once

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct OptionButton {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    const char* (*caption)(void* owner);
    int (*selected)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
};

void OptionButton_Init(OptionButton* option);
