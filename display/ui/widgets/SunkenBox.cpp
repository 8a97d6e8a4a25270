/*
 * Draws a sunken panel over the widget's area and then runs the default render on top of it.
 * Radius and colour come from callbacks at each render, with fixed defaults that an owner can
 * replace after Init.
 */
#include "SunkenBox.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

int Radius36(void*) {
    return 36;
}

uint32_t NearWhite(void*) {
    return 0xFFFAFAFA;
}

void Render(Widget* w) {
    // The cast relies on the widget being at the very start of the box record.
    SunkenBox* box = reinterpret_cast<SunkenBox*>(w);
    void* owner = w->owner;
    Draw_SunkenPanel(box->colour(owner), w->x, w->y, w->width, w->height,
                     static_cast<int16_t>(box->radius(owner)));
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

void SunkenBox_Init(SunkenBox* box) {
    Widget_Init(&box->base);
    box->base.kind = kKindSunkenBox;
    box->base.slots = &kSlots;
    // Init sets a default position here as well as a size.
    box->base.localX = 107;
    box->base.localY = 64;
    box->base.localWidth = 400;
    box->base.localHeight = 300;
    box->radius = Radius36;
    box->colour = NearWhite;
}
