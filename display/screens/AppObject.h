#pragma once

// The application object: the thirty pages in screen-set slot order.  Slot 0
// is unused so that pages[slot] reads like the slot table.

#include "Widget.h"

constexpr int kScreenSlotCount = 30;

struct AppObject {
    Widget* pages[kScreenSlotCount + 1];
};

extern AppObject appObject;
