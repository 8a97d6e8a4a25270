/*
 * Draws the diagonal of the widget's rectangle as one line, with width and colour asked from the
 * owner at each render.
 */
#include "Line.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

int Width16(void*) {
    return 16;
}

void Render(Widget* w) {
    Line* box = reinterpret_cast<Line*>(w);
    void* owner = w->owner;
    // Corners go in 1/16 pixel and the width as half the stroke in the same unit: at 10, 20 with
    // size 400 by 300 the line runs from 160, 320 to 6560, 5120, and a width of 16 pixels becomes
    // 128.
    Draw_Line16(w->x * 16, w->y * 16, (w->x + w->width) * 16, (w->y + w->height) * 16,
                box->lineWidth(owner) * 8, box->colour(owner));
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

void Line_Init(Line* box) {
    Widget_Init(&box->base);
    box->base.kind = kKindLine;
    box->base.slots = &kSlots;
    box->base.localWidth = 400;
    box->base.localHeight = 300;
    box->lineWidth = Width16;
    box->colour = prop::NearWhite;
}
