// An integer as text, right-aligned and centred on the widget's height:
// decimal, or hexadecimal with an optional fixed digit count.
#pragma once

#include <cstdint>

#include "Theme.h"
#include "Widget.h"

struct IntDisplay {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    int32_t (*value)(void* owner);
    int (*hexadecimal)(void* owner);
    int (*digits)(void* owner); // hexadecimal digits shown at least; 0: as many as needed
    char text[24];
};

void IntDisplay_Init(IntDisplay* display);
// The text for a value (also used by the render pass).
void IntDisplay_Format(char* out, int size, int32_t value, bool hexadecimal, int digits);
