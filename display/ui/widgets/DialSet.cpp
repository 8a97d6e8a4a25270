/*
 * Runs a row of up to four dials, each a face holding a knob, all stored inside the one record. A
 * turn of a knob goes from DialKnob to Turned, which converts the angle to a value, clamps it and
 * reports a change to the set's owner. DialSet_SetValue goes the other way, from value to angle,
 * without reporting. Faces and knobs have their DialSetDial as owner, and their callbacks reach
 * the set through it.
 */
#include "DialSet.h"

#include <cmath>

#include "KindIds.h"
#include "Properties.h"

namespace {

constexpr int32_t kMinimumAngle = 270 * 1024; // a dial at its minimum points up

DialSet* Of(void* w) {
    return static_cast<DialSet*>(w);
}
DialSetDial* DialOf(void* d) {
    return static_cast<DialSetDial*>(d);
}

int Three(void*) {
    return 3;
}
int Twelve(void*) {
    return 12;
}
int32_t FromZero(void*, int) {
    return 0;
}
int32_t ToEleven(void*, int) {
    return 11;
}
void NoChange(void*, int, int32_t) {}

int StepsPerTurn(DialSet* set) {
    int steps = set->stepsPerTurn(set->base.owner);
    // At least 1, since the result is used as a divisor for both angles and tick marks.
    return steps < 1 ? 1 : steps;
}

// Face and knob: their owner is their dial.
const Theme* DialTheme(void* d) {
    DialSet* set = DialOf(d)->set;
    return set->theme(set->base.owner);
}
int FaceTicks(void* d) {
    return StepsPerTurn(DialOf(d)->set);
}
int FaceMarked(void* d) {
    DialSetDial* dial = DialOf(d);
    DialSet* set = dial->set;
    int steps = StepsPerTurn(set);
    int32_t past = dial->value - set->minimum(set->base.owner, dial->index);
    // Values past one turn reuse the ticks: 14 steps past the minimum at 12 to a turn marks tick
    // 2. The added steps keep the result from going negative when the value is below the minimum.
    return static_cast<int>(((past % steps) + steps) % steps);
}
int32_t FaceValue(void* d) {
    return DialOf(d)->value;
}

// The knob moved: step the value, and hold the knob at a stop it was
// turned past, so that turning back moves the value at once.
void Turned(void* d) {
    DialSetDial* dial = DialOf(d);
    DialSet* set = dial->set;
    void* owner = set->base.owner;
    int steps = StepsPerTurn(set);
    int32_t low = set->minimum(owner, dial->index);
    int32_t high = set->maximum(owner, dial->index);
    int32_t value = low + DialSet_StepsAt(dial->knob.angle, steps);
    if (value < low || value > high) {
        value = value < low ? low : high;
        // With limits 0 to 11 and 12 steps, turning to 630 degrees means value 12, so the value
        // becomes 11 and the knob goes back to 600. Within the limits the knob keeps the finger's
        // angle and is not snapped to a step.
        dial->knob.angle = DialSet_AngleOf(value - low, steps);
    }
    if (value != dial->value) {
        dial->value = value;
        set->onChange(owner, dial->index, value);
    }
}

void Update(Widget* w) {
    DialSet* set = Of(w);
    int count = set->count(w->owner);
    // Hidden dials are checked too, so the limit callbacks must accept every index from 0 to
    // kDialSetMax - 1, whatever count returns.
    for (int i = 0; i < kDialSetMax; ++i) {
        DialSetDial* dial = &set->dials[i];
        Widget_SetActive(&dial->face.base, i < count);
        // Limits the owner changed since the value was set.
        int32_t low = set->minimum(w->owner, i), high = set->maximum(w->owner, i);
        if (dial->value < low || dial->value > high) DialSet_SetValue(set, i, dial->value);
    }
    Widget_DefaultUpdate(w);
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    // The default end runs while the row is still attached; detaching first would take the row out
    // of its reach.
    Widget_DefaultEnd(w);
    Widget_Detach(&Of(w)->row.base);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Update,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, End};

} // namespace

int32_t DialSet_AngleOf(int32_t steps, int stepsPerTurn) {
    // The product is formed in 64 bits because it passes the 32-bit range from 5826 steps on.
    // Three steps at 12 to a turn give 270 + 90 = 360 degrees, pointing right.
    return kMinimumAngle + static_cast<int32_t>(int64_t(steps) * kDialFullTurn / stepsPerTurn);
}

int32_t DialSet_StepsAt(int32_t angle, int stepsPerTurn) {
    // Halves round away from zero: at 30 degrees a step, 15 degrees past the minimum already
    // counts as step 1.
    return static_cast<int32_t>(
        std::lround(double(angle - kMinimumAngle) * stepsPerTurn / kDialFullTurn));
}

void DialSet_SetValue(DialSet* set, int dial, int32_t value) {
    if (dial < 0 || dial >= kDialSetMax) return;
    DialSetDial* d = &set->dials[dial];
    int32_t low = set->minimum(set->base.owner, dial);
    int32_t high = set->maximum(set->base.owner, dial);
    if (value > high) value = high;
    // The minimum is applied last, so it wins if the limits cross.
    if (value < low) value = low;
    d->value = value;
    d->knob.angle = DialSet_AngleOf(value - low, StepsPerTurn(set));
}

// The record holds pointers into itself (owners, dial->set and the widget links), so it must not
// be copied or moved once this has run.
void DialSet_Init(DialSet* set) {
    Widget_Init(&set->base);
    set->base.kind = kKindDialSet;
    set->base.slots = &kSlots;
    set->base.localWidth = 300;
    set->base.localHeight = 120;
    set->theme = prop::CurrentTheme;
    set->count = Three;
    set->stepsPerTurn = Twelve;
    set->minimum = FromZero;
    set->maximum = ToEleven;
    set->onChange = NoChange;

    LinearLayout_Init(&set->row);
    set->row.orientation = kLinearHorizontal;
    set->row.alignment = ALIGN_FILL | ALIGN_FILL << 2; // equal columns, full height
    set->row.base.flags |= kWidgetActive;
    set->row.base.owner = set;
    Widget_AttachFirst(&set->row.base, &set->base);
    for (int i = 0; i < kDialSetMax; ++i) {
        DialSetDial* dial = &set->dials[i];
        dial->set = set;
        dial->index = static_cast<uint8_t>(i);
        DialFace_Init(&dial->face);
        dial->face.base.owner = dial;
        dial->face.theme = DialTheme;
        dial->face.ticks = FaceTicks;
        dial->face.marked = FaceMarked;
        dial->face.value = FaceValue;
        Widget_AttachFirst(&dial->face.base,
                           &set->row.base); // the row places the first attached first
        DialKnob_Init(&dial->knob);
        dial->knob.base.flags |= kWidgetActive;
        dial->knob.base.owner = dial;
        dial->knob.theme = DialTheme;
        dial->knob.onTurn = Turned;
        Widget_AttachFirst(&dial->knob.base, &dial->face.base);
        // This calls the limit and step callbacks, so they have to be set before the loop. A
        // minimum above 0 would lift the starting value to it.
        DialSet_SetValue(set, i, 0);
    }
}
