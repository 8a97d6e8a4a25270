// A bitmap turned around its own centre, drawn centred on the widget.
#pragma once

#include <cstdint>

#include "Bitmap.h"
#include "Widget.h"

struct RotatedImage {
    Widget base;
    BitmapCell (*bitmap)(void* owner);
    int32_t (*angle)(void* owner); // degrees, clockwise
    uint32_t (*colour)(void* owner);
};

void RotatedImage_Init(RotatedImage* image);
