/*
 * Places every child at the full kScreenWidth by kScreenHeight rectangle whenever the layout is
 * dirty, ignoring its own rectangle, then updates the active children.
 */
#include "ScreenLayout.h"

#include "GfxContext.h"
#include "KindIds.h"

namespace {

void Update(Widget* w) {
    if (Widget_Has(w, kWidgetLayoutDirty)) {
        // Cleared before the children are updated, so a change a child makes during its update
        // dirties the layout again for the next pass.
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        for (Widget* c = w->firstChild; c; c = c->next)
            Widget_SetGlobalRect(c, 0, 0, kScreenWidth, kScreenHeight);
    }
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Widget_Has(c, kWidgetActive)) Widget_Update(c);
    });
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Update,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void ScreenLayout_Init(ScreenLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = kKindScreenLayout;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
}
