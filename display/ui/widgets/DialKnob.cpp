/*
 * Turns the chip's rotary tracker into a continuous knob angle. Render registers the tracked area
 * under the knob's touch tag; Update reads the tracker while that tag is pressed, converts the
 * reading and joins it to the stored angle. The owner's onTurn runs when the angle has changed.
 */
#include "DialKnob.h"

#include <cmath>

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "Hal.h"
#include "KindIds.h"
#include "Properties.h"
#include "TouchRegisters.h"
#include "TouchSlots.h"

namespace {

DialKnob* Of(void* w) {
    return static_cast<DialKnob*>(w);
}

void Update(Widget* w) {
    DialKnob* knob = Of(w);
    TouchTag_Update(&knob->touch);
    if (TouchTag_IsPressed(&knob->touch)) {
        uint32_t tracker = Hal_Rd32(Gfx_Hal(), REG_TRACKER);
        // The tracker speaks for whichever tag is touched; only ours turns us.
        if ((tracker & 0xFF) == TouchTag_Value(&knob->touch)) {
            int32_t next = DialKnob_Follow(knob->angle, DialKnob_TrackerAngle(tracker));
            if (next != knob->angle) {
                knob->angle = next;
                // The new angle is stored before the call, so the owner can read it and may
                // overwrite it; the next reading is then followed from the owner's angle. DialSet
                // relies on this to hold a knob at its stop.
                knob->onTurn(w->owner);
            }
        }
    }
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    DialKnob* knob = Of(w);
    const Theme* theme = Theme_OrCurrent(knob->theme(w->owner));
    int16_t cx = static_cast<int16_t>(w->x + w->width / 2);
    int16_t cy = static_cast<int16_t>(w->y + w->height / 2);
    int16_t r = static_cast<int16_t>((w->width < w->height ? w->width : w->height) / 2);
    uint8_t tag = TouchTag_Value(&knob->touch);
    CoCmd_Track(cx, cy, 1, 1, tag);
    Dl_ColorA(255);
    // The tag covers the dot and its marker, and goes back to 255 before the default render so
    // that later drawing does not report as this knob.
    Gfx_EmitDl(dl::Tag(tag));
    Draw_RaisedDot(0xFF000000u | theme->raisedFace, cx, cy, r);
    // Marker from the centre towards the angle, clockwise from the right.
    double a = (knob->angle % kDialFullTurn) / 1024.0 * M_PI / 180.0;
    int32_t mx = static_cast<int32_t>(std::lround(cx * 16 + std::cos(a) * r * 16 * 0.75));
    int32_t my = static_cast<int32_t>(std::lround(cy * 16 + std::sin(a) * r * 16 * 0.75));
    Draw_Line16(cx * 16, cy * 16, mx, my, 3 * 16, 0xFF000000u | theme->primary);
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, TouchSlots<DialKnob>::Start, Widget_DefaultEnable,     Update, Render,
    Widget_DefaultIdle,       Widget_DefaultDisable,       TouchSlots<DialKnob>::End};

} // namespace

int32_t DialKnob_TrackerAngle(uint32_t tracker) {
    // The 12 high bits span 4096 steps of 90 units, exactly one full turn. Reading 0 gives 92160,
    // a quarter turn, and reading 3072 wraps round to 0.
    return static_cast<int32_t>(((tracker >> 20) * 90 + 92160) % kDialFullTurn);
}

int32_t DialKnob_Follow(int32_t previous, int32_t raw) {
    int32_t within = previous % kDialFullTurn;
    if (within < 0) within += kDialFullTurn;
    // From 730 degrees to a raw 350, within is 10 and the change of 340 becomes -20, giving 710. A
    // change of exactly half a turn is left as it is.
    int32_t change = raw - within;
    if (change > kDialFullTurn / 2) {
        change -= kDialFullTurn;
    } else if (change < -kDialFullTurn / 2) {
        change += kDialFullTurn;
    }
    return previous + change;
}

void DialKnob_Init(DialKnob* knob) {
    Widget_Init(&knob->base);
    knob->base.kind = kKindDialKnob;
    knob->base.slots = &kSlots;
    knob->base.localWidth = 80;
    knob->base.localHeight = 80;
    knob->theme = prop::CurrentTheme;
    knob->onTurn = prop::Nothing;
    TouchTag_Init(&knob->touch, knob);
    knob->angle = 90 * 1024;
}
