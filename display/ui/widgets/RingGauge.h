// A value shown as a ring: a faint full track, over it an arc from the top
// clockwise that covers value / range of the turn, and the value in figures
// in the middle.
#pragma once

#include <cstdint>

#include "Label.h"
#include "RingArc.h"
#include "Theme.h"
#include "Widget.h"

struct RingGauge {
    Widget base;
    const Theme* (*theme)(void* owner); // track: secondary, arc: primary, figures: text
    int (*font)(void* owner);
    int32_t (*value)(void* owner); // the ring stops at 0 and range, the figures do not
    int32_t (*range)(void* owner);
    int (*thickness)(void* owner);
    RingArc track, fill;
    Label figures;
    char text[12];
};

void RingGauge_Init(RingGauge* gauge);
// The part of the turn that `value` covers (1/65536 turn), 0 for an empty range.
int32_t RingGauge_Sweep(int32_t value, int32_t range);
