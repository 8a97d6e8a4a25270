// The untracked part of a dial: tick marks round the knob, one per step of
// a turn, with the step the dial stands at marked, and the dial's value in
// figures under the knob.  The knob itself is the face's child.
#pragma once

#include <cstdint>

#include "Theme.h"
#include "Widget.h"

constexpr int kDialFaceMaxTicks = 36;
constexpr int16_t kDialFaceTick = 8;     // length of a tick, outside the knob
constexpr int16_t kDialFaceFigures = 20; // height of the figures' line

struct DialFace {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*ticks)(void* owner);     // 0..kDialFaceMaxTicks
    int (*marked)(void* owner);    // tick drawn in the primary colour, -1: none
    int32_t (*value)(void* owner); // the figures
};

void DialFace_Init(DialFace* face);
// Where the knob goes: the largest square above the figures, less the ticks.
void DialFace_KnobRect(const Widget* face, int16_t* x, int16_t* y, int16_t* side);
