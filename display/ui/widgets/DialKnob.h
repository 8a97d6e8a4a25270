// Turnable knob: a rotary tracked area around its centre.  While the finger
// is on it the tracker value becomes the knob's angle, kept continuous over
// whole turns so that the owner can count them.
#pragma once

#include <cstdint>

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

// Angles in 1/1024 degree.
constexpr int32_t kDialFullTurn = 360 * 1024;

struct DialKnob {
    Widget base;
    const Theme* (*theme)(void* owner);
    void (*onTurn)(void* owner);
    TouchTag touch;
    int32_t angle; // continuous: not wrapped into one turn
};

void DialKnob_Init(DialKnob* knob);
// The tracker's 12 high bits as an angle within one turn, a quarter turn on
// from where the chip counts.
int32_t DialKnob_TrackerAngle(uint32_t tracker);
// The angle that continues `previous` to `raw` (within one turn) by the
// shorter way round.
int32_t DialKnob_Follow(int32_t previous, int32_t raw);
