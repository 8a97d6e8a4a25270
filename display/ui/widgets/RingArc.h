// One arc of a ring: a round-capped stroke along the largest circle that
// fits the widget, from `start` clockwise through `sweep`.
#pragma once

#include <cstdint>

#include "Widget.h"

// Angles in 1/65536 of a turn (the co-processor's unit), clockwise on the
// screen from the right.
constexpr int32_t kRingFullTurn = 65536;

struct RingArc {
    Widget base;
    int32_t (*start)(void* owner);
    int32_t (*sweep)(void* owner); // at most one turn; 0 or less: nothing drawn
    int (*thickness)(void* owner); // pixels
    uint32_t (*colour)(void* owner);
};

void RingArc_Init(RingArc* arc);
// The point of the arc's centre line at `angle`, in 1/16 pixel.
void RingArc_Point(const Widget* w, int thickness, int32_t angle, int32_t* x16, int32_t* y16);
