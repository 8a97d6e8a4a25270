// A number with a fixed count of decimals as text, right-aligned and centred
// on the widget's height; padded to a field width with zeros or blanks.
#pragma once

#include "Theme.h"
#include "Widget.h"

struct NumberDisplay {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    double (*value)(void* owner);
    int (*width)(void* owner);     // characters shown at least
    int (*precision)(void* owner); // digits after the point
    int (*zeroPad)(void* owner);
    char text[32];
};

void NumberDisplay_Init(NumberDisplay* display);
void NumberDisplay_Format(char* out, int size, double value, int width, int precision,
                          bool zeroPad);
