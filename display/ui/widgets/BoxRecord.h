// The bevelled boxes: a rounded box over the whole widget, standing out of
// the screen (RaisedBox) or pressed into it (SunkenBox). The two kinds share
// this record and one implementation (BoxLooks.cpp); they differ only in
// their kind id, the bevel drawn and the default position.
#pragma once

#include <cstdint>

#include "Widget.h"

struct BoxRecord {
    Widget base;
    int (*radius)(void* owner);      // corner radius in pixels, default 36
    uint32_t (*colour)(void* owner); // default 0xFFFAFAFA
};
