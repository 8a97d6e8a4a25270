#pragma once

// The application object's record: the thirty pages in screen-set slot
// order.  Slot 0 is unused so that pages[slot] reads like the slot table.
// The object itself, appObject, belongs to the controller (App.h).

#include "Widget.h"

constexpr int kScreenSlotCount = 30;

struct AppObject {
    Widget* pages[kScreenSlotCount + 1];
};
