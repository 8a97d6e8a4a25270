/*
 * Turns the children's local positions into global ones and passes updates on to them. Placement
 * happens only while the layout is marked dirty, and before the children update, so that they
 * already have their new rectangles. The other slots keep the widget defaults.
 */
#include "FixedLayout.h"

#include "KindIds.h"

namespace {
const WidgetSlots kSlots = {Widget_DefaultInitialize, Widget_DefaultStart,  Widget_DefaultEnable,
                            FixedLayout_Update,       Widget_DefaultRender, Widget_DefaultIdle,
                            Widget_DefaultDisable,    Widget_DefaultEnd};
}

void FixedLayout_Init(FixedLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = kKindFixedLayout;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
}

void FixedLayout_Update(Widget* w) {
    if (Widget_Has(w, kWidgetLayoutDirty)) {
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        for (Widget* c = w->firstChild; c; c = c->next) {
            // Inactive children keep their old rectangle and are not updated below either.
            if (!Widget_Has(c, kWidgetActive)) continue;
            Widget_SetGlobalRect(c, static_cast<int16_t>(w->x + c->localX),
                                 static_cast<int16_t>(w->y + c->localY), c->localWidth,
                                 c->localHeight);
        }
    }
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Widget_Has(c, kWidgetActive)) Widget_Update(c);
    });
}
