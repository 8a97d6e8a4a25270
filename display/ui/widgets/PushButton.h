// Co-processor button, drawn flat while the finger is on it.
#pragma once

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct PushButton {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    const char* (*text)(void* owner);
    void (*onPress)(void* owner);
    int (*primary)(void* owner);
    void (*onRelease)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
};

void PushButton_Init(PushButton* button);
