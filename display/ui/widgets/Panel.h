// Bevelled themed panel holding a fixed layout for its contents.
#pragma once

#include "FixedLayout.h"
#include "Theme.h"
#include "Widget.h"

struct Panel {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*radius)(void* owner);
    int (*sunken)(void* owner);
    FixedLayout content; // receives the whole panel rectangle
};

void Panel_Init(Panel* panel);
