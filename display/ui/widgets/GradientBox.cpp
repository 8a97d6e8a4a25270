/*
 * Fills the widget's box with a blend of two colours along an angle. GradientBox_Init installs
 * default callbacks for the three properties, and Render calls them again at each pass, so a
 * changed result shows without any further call.
 */
#include "GradientBox.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

uint32_t Orange(void*) {
    return 0xFFFA9943;
}

uint32_t Green(void*) {
    return 0xFF29A123;
}

float Angle78(void*) {
    return 78.0f;
}

void Render(Widget* w) {
    GradientBox* box = reinterpret_cast<GradientBox*>(w);
    void* owner = w->owner;
    // Position and size are passed in sixteenths of a pixel, so a width of 400 goes in as 6400.
    // The shading comes before the default render, which therefore draws over it.
    Draw_GradientRect16(w->x * 16, w->y * 16, w->width * 16, w->height * 16, box->colour0(owner),
                        box->colour1(owner), box->angle(owner));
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

void GradientBox_Init(GradientBox* box) {
    Widget_Init(&box->base);
    box->base.kind = kKindGradientBox;
    box->base.slots = &kSlots;
    box->base.localWidth = 400;
    box->base.localHeight = 300;
    box->colour0 = Orange;
    box->colour1 = Green;
    box->angle = Angle78;
}
