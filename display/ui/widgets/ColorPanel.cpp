/*
 * Draws a bevelled panel whose colour, radius and sunken state are fetched through callbacks at
 * each render. ColorPanel_Init supplies their defaults and the slot table that leads to Render.
 */
#include "ColorPanel.h"

#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

uint32_t DefaultColour(void*) {
    return 0x7CADCF32;
}

void Render(Widget* w) {
    ColorPanel* panel = reinterpret_cast<ColorPanel*>(w);
    void* owner = w->owner;
    // The panel enters the display list ahead of the default render, so whatever that adds lies on
    // top. Any non-zero sunken value counts as pressed in.
    Draw_ColorPanel(panel->colour(owner), w->x, w->y, w->width, w->height,
                    static_cast<int16_t>(panel->radius(owner)), panel->sunken(owner) != 0);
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

void ColorPanel_Init(ColorPanel* panel) {
    Widget_Init(&panel->base);
    panel->base.kind = kKindColorPanel;
    panel->base.slots = &kSlots;
    panel->base.localWidth = 400;
    panel->base.localHeight = 300;
    panel->colour = DefaultColour;
    panel->radius = prop::Four;
    panel->sunken = prop::Zero;
}
