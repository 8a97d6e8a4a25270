// Shows one child at a time: activating another child switches to it (one
// frame later, behind the busy spinner, when showBusy is set) and
// deactivates the one shown before.
#pragma once

#include <cstdint>

#include "Widget.h"

struct SwitchLayout {
    Widget base;
    uint8_t showBusy;
    uint8_t fitToChild;
    Widget* current;
    Widget* pending;
};

void SwitchLayout_Init(SwitchLayout* layout);
