// A bitmap cell fitted and aligned in the widget's box.
#pragma once

#include <cstdint>

#include "Bitmap.h"
#include "Widget.h"

struct Image {
    Widget base;
    uint32_t (*colour)(void* owner);   // ARGB, white opaque = the bitmap's own colours
    BitmapCell (*bitmap)(void* owner); // none: nothing drawn
    uint8_t alignment;                 // Bitmap_Align coding
    uint8_t scaling;                   // Bitmap_FitSize mode
    uint8_t autoSize;                  // bit 0 width, bit 1 height follow the drawn size
    int32_t scaleX, scaleY;            // 16.16, applied to the natural size
    uint8_t alphaRef;                  // pixels below it are not drawn
};

void Image_Init(Image* image);
