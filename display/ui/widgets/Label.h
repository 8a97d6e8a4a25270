// Text in a ROM font (or a custom font handle), coloured by its theme.
#pragma once

#include <cstdint>

#include "Theme.h"
#include "Widget.h"

constexpr uint8_t kLabelHeightFromFont = 1u << 1;

struct Label {
    Widget base;
    uint8_t flags;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    const char* (*text)(void* owner);
    int (*horizontalAlignment)(void* owner); // 0 left, 2 right, else centre
    int (*verticalAlignment)(void* owner);   // 0 top, 1 centre, else bottom
};

void Label_Init(Label* label);
