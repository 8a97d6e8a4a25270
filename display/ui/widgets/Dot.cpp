/*
 * Draws a flat round dot in the centre of the widget, in a colour fetched from a callback at each
 * render. Dot_Init sets the near-white default and the slot table through which Render is reached.
 */
#include "Dot.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

uint32_t NearWhite(void*) {
    return 0xFFFAFAFA;
}

int16_t CentreX(const Widget* w) {
    return static_cast<int16_t>(w->x + w->width / 2);
}
int16_t CentreY(const Widget* w) {
    return static_cast<int16_t>(w->y + w->height / 2);
}
int16_t HalfSmallerSide(const Widget* w) {
    // Halving drops the odd pixel, so a side of 101 gives radius 50. In the default 400 by 300 box
    // the radius is 150, leaving 50 pixels free at the left and right.
    return static_cast<int16_t>((w->width < w->height ? w->width : w->height) / 2);
}

void Render(Widget* w) {
    Dot* box = reinterpret_cast<Dot*>(w);
    void* owner = w->owner;
    Draw_Dot(box->colour(owner), CentreX(w), CentreY(w), HalfSmallerSide(w));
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

void Dot_Init(Dot* box) {
    Widget_Init(&box->base);
    box->base.kind = kKindDot;
    box->base.slots = &kSlots;
    box->base.localWidth = 400;
    box->base.localHeight = 300;
    box->colour = NearWhite;
}
