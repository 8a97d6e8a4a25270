// A picture the user zooms and pans.  A slider along the right edge sets
// the zoom, from the whole picture fitted into the view (slider at the
// bottom) to `maxZoom` percent of that (at the top); zooming keeps the
// middle of the view where it is.  A drag pans a picture larger than the
// view and lets it coast.
#pragma once

#include <cstdint>

#include "Bitmap.h"
#include "Image.h"
#include "KineticScroll.h"
#include "LinearLayout.h"
#include "ScrollLayout.h"
#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

constexpr int16_t kZoomImageSlider = 24; // strip along the right edge
constexpr int16_t kZoomImageKnob = 10;   // slider ends kept clear for its knob

struct ZoomImage {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*maxZoom)(void* owner); // percent of the fitted size; at least 100
    void (*onZoom)(void* owner);
    KineticScroll scroll;
    ScrollLayout view;
    Image picture; // its bitmap property is the picture
    TouchTag slider;
    int32_t zoom; // percent of the fitted size
};

void ZoomImage_Init(ZoomImage* image);
// Sets the zoom (clamped to 100..maxZoom) about the middle of the view.
void ZoomImage_SetZoom(ZoomImage* image, int32_t percent);
