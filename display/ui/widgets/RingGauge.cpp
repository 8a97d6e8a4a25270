/*
 * Shows a value as a ring filled from the top, with the number in the middle. The gauge draws
 * nothing itself: two RingArcs and a Label live in its record as children, and the default render
 * passes on to them. The parts have the gauge as owner, so their callbacks take the gauge and ask
 * its own owner in turn. The figures are written on update, while the filled sweep is worked out
 * when the arc renders.
 */
#include "RingGauge.h"

#include <cstdio>

#include "KindIds.h"
#include "Properties.h"

namespace {

RingGauge* Of(void* w) {
    return static_cast<RingGauge*>(w);
}

int32_t Zero32(void*) {
    return 0;
}
int32_t Hundred(void*) {
    return 100;
}
int Twelve(void*) {
    return 12;
}
int Font29(void*) {
    return 29;
}

// Parts: their owner is the gauge, their properties follow its own.
const Theme* GaugeTheme(void* g) {
    return Theme_OrCurrent(Of(g)->theme(Of(g)->base.owner));
}
int32_t FillSweep(void* g) {
    void* owner = Of(g)->base.owner;
    return RingGauge_Sweep(Of(g)->value(owner), Of(g)->range(owner));
}
int GaugeThickness(void* g) {
    return Of(g)->thickness(Of(g)->base.owner);
}
uint32_t TrackColour(void* g) {
    return 0xFF000000u | GaugeTheme(g)->secondary;
}
uint32_t FillColour(void* g) {
    return 0xFF000000u | GaugeTheme(g)->primary;
}
int GaugeFont(void* g) {
    return Of(g)->font(Of(g)->base.owner);
}
const char* Figures(void* g) {
    return Of(g)->text;
}
int Centred(void*) {
    return 1;
}

void Update(Widget* w) {
    RingGauge* gauge = Of(w);
    // The cast makes the argument match %ld whichever type int32_t stands for on the platform.
    std::snprintf(gauge->text, sizeof gauge->text, "%ld",
                  static_cast<long>(gauge->value(w->owner)));
    Widget_DefaultUpdate(w); // every part spans the whole gauge
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    // The parts must still be attached here so that the default end reaches them.
    Widget_DefaultEnd(w);
    Widget_Detach(&Of(w)->track.base);
    Widget_Detach(&Of(w)->fill.base);
    Widget_Detach(&Of(w)->figures.base);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Update,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, End};

// The owner must be the gauge, since the part callbacks cast their argument to RingGauge.
void AddPart(Widget* part, RingGauge* gauge) {
    part->flags |= kWidgetActive;
    part->owner = gauge;
    Widget_AttachLast(part, &gauge->base);
}

} // namespace

int32_t RingGauge_Sweep(int32_t value, int32_t range) {
    // A range of 0 or less shows an empty ring and never reaches the division.
    if (range <= 0 || value <= 0) return 0;
    if (value >= range) return kRingFullTurn;
    // 25 of 100 gives 16384, a quarter turn. The product needs 64 bits: 40000 times 65536 is
    // already past the 32-bit range.
    return static_cast<int32_t>(int64_t(value) * kRingFullTurn / range);
}

// Parts and gauge point at each other afterwards, so the record must stay at its address.
void RingGauge_Init(RingGauge* gauge) {
    Widget_Init(&gauge->base);
    gauge->base.kind = kKindRingGauge;
    gauge->base.slots = &kSlots;
    gauge->base.localWidth = 120;
    gauge->base.localHeight = 120;
    gauge->theme = prop::CurrentTheme;
    gauge->font = Font29;
    gauge->value = Zero32;
    gauge->range = Hundred;
    gauge->thickness = Twelve;
    gauge->text[0] = '\0';

    // Track first, so the arc is drawn over it.
    RingArc_Init(&gauge->track);
    // Start and sweep keep the defaults of RingArc_Init, so the track is a whole ring.
    gauge->track.thickness = GaugeThickness;
    gauge->track.colour = TrackColour;
    AddPart(&gauge->track.base, gauge);
    RingArc_Init(&gauge->fill);
    // Start is left at the top, so the fill grows clockwise from there.
    gauge->fill.sweep = FillSweep;
    gauge->fill.thickness = GaugeThickness;
    gauge->fill.colour = FillColour;
    AddPart(&gauge->fill.base, gauge);
    Label_Init(&gauge->figures);
    gauge->figures.flags = 0; // as high as the gauge, figures centred in it
    gauge->figures.theme = GaugeTheme;
    gauge->figures.font = GaugeFont;
    gauge->figures.text = Figures;
    gauge->figures.horizontalAlignment = Centred;
    gauge->figures.verticalAlignment = Centred;
    AddPart(&gauge->figures.base, gauge);
}
