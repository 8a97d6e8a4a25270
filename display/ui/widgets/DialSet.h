// A row of dials, each a knob the finger turns (tracked like DialKnob) in a
// face of tick marks with its value under it.  A dial steps through whole
// values, `stepsPerTurn` to a turn, from its minimum at the top clockwise,
// and stops at its minimum and maximum: turning on past a stop leaves the
// knob at the stop, not wound on with the finger (a finger more than half a
// turn past it takes the knob the shorter way round, as DialKnob does).
#pragma once

#include <cstdint>

#include "DialFace.h"
#include "DialKnob.h"
#include "LinearLayout.h"
#include "Theme.h"
#include "Widget.h"

constexpr int kDialSetMax = 4;

struct DialSet;

struct DialSetDial {
    DialFace face; // holds the knob
    DialKnob knob;
    DialSet* set;
    int32_t value;
    uint8_t index;
};

struct DialSet {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*count)(void* owner); // dials shown, 1..kDialSetMax
    int (*stepsPerTurn)(void* owner);
    int32_t (*minimum)(void* owner, int dial);
    int32_t (*maximum)(void* owner, int dial);
    void (*onChange)(void* owner, int dial, int32_t value);
    LinearLayout row;
    DialSetDial dials[kDialSetMax];
};

void DialSet_Init(DialSet* set);
// Sets a dial's value (clamped to its limits) and turns its knob to match;
// onChange is not called.
void DialSet_SetValue(DialSet* set, int dial, int32_t value);
// The knob angle (DialKnob units) at which a dial shows `steps` steps past
// its minimum.
int32_t DialSet_AngleOf(int32_t steps, int stepsPerTurn);
// The whole steps past the minimum that a knob angle stands for, nearest.
int32_t DialSet_StepsAt(int32_t angle, int stepsPerTurn);
