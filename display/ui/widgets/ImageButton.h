// Button whose face carries a picture: a raised bevel that sinks while the
// finger is on it, the picture centred on it, and a tap for the owner.
#pragma once

#include "Image.h"
#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct ImageButton {
    Widget base;
    const Theme* (*theme)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
    Image image; // its bitmap property is the picture; placed over the whole face
};

void ImageButton_Init(ImageButton* button);
