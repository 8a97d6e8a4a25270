/*
 * Fills a rounded rectangle over the widget's area, then lets the default render draw on top of
 * it. Radius and colour are asked from the owner at each render, so a change needs no call here.
 */
#include "RoundRect.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

void Render(Widget* w) {
    RoundRect* box = reinterpret_cast<RoundRect*>(w);
    void* owner = w->owner;
    // Draw_RoundRect16 takes sixteenths of a pixel, so a radius of 4 goes in as 64.
    Draw_RoundRect16(w->x * 16, w->y * 16, w->width * 16, w->height * 16, box->radius(owner) * 16,
                     box->colour(owner));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Widget_DefaultStart,
                            Widget_DefaultEnable,
                            Widget_DefaultUpdate,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            Widget_DefaultEnd};

} // namespace

void RoundRect_Init(RoundRect* box) {
    Widget_Init(&box->base);
    box->base.kind = kKindRoundRect;
    box->base.slots = &kSlots;
    box->base.localWidth = 400;
    box->base.localHeight = 300;
    box->radius = prop::Four;
    box->colour = prop::OpaqueWhite;
}
