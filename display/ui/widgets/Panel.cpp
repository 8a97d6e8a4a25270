/*
 * Draws a themed panel and carries a FixedLayout inside its record for the contents. Panel_Init
 * wires the two together by address, through owner, child link and container, so a panel must not
 * be copied or moved once initialised. On end the layout is unhooked again.
 */
#include "Panel.h"

#include "KindIds.h"
#include "Properties.h"
#include "ThemePanel.h"

namespace {

void Render(Widget* w) {
    Panel* panel = reinterpret_cast<Panel*>(w);
    void* owner = w->owner;
    Draw_ThemePanel(panel->theme(owner), w->x, w->y, w->width, w->height,
                    static_cast<int16_t>(panel->radius(owner)), panel->sunken(owner) != 0);
    Widget_DefaultRender(w);
}

// The content layout lives inside the record: detached, never freed.
void End(Widget* w) {
    // The default end forwards to the children, so it must run while the content is still
    // attached; detaching first would leave the content without its end.
    Widget_DefaultEnd(w);
    Widget_Detach(&reinterpret_cast<Panel*>(w)->content.base);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Widget_DefaultStart,
                            Widget_DefaultEnable,
                            Widget_DefaultUpdate,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            End};

} // namespace

void Panel_Init(Panel* panel) {
    Widget_Init(&panel->base);
    panel->base.kind = kKindPanel;
    panel->base.slots = &kSlots;
    panel->base.localX = 82;
    panel->base.localY = 44;
    panel->base.localWidth = 276;
    panel->base.localHeight = 198;
    panel->theme = prop::CurrentTheme;
    panel->radius = prop::Four;
    panel->sunken = prop::Zero;
    FixedLayout_Init(&panel->content);
    panel->content.base.flags |= kWidgetActive;
    panel->content.base.owner = panel;
    // Attached before `container` is set, since from then on children of the panel are sent to the
    // content.
    Widget_AttachFirst(&panel->content.base, &panel->base);
    // Children attached to the panel go into its content layout.
    panel->base.container = &panel->content.base;
}
