#include "ScrollPanel.h"

#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "ScrollBinding.h"

namespace {

ScrollPanel* Of(void* w) {
    return static_cast<ScrollPanel*>(w);
}

// Bars: the visible part of the content and where it starts.
int VerticalValue(void* p) {
    return Of(p)->view.scrollY - Of(p)->view.minScrollY;
}
int VerticalSize(void* p) {
    return Of(p)->view.base.height;
}
int VerticalRange(void* p) {
    return Of(p)->view.base.height + Of(p)->view.maxScrollY - Of(p)->view.minScrollY;
}
int HorizontalValue(void* p) {
    return Of(p)->view.scrollX - Of(p)->view.minScrollX;
}
int HorizontalSize(void* p) {
    return Of(p)->view.base.width;
}
int HorizontalRange(void* p) {
    return Of(p)->view.base.width + Of(p)->view.maxScrollX - Of(p)->view.minScrollX;
}

void Place(ScrollPanel* panel) {
    Widget* w = &panel->base;
    int16_t innerW = static_cast<int16_t>(w->width - kScrollPanelBar);
    int16_t innerH = static_cast<int16_t>(w->height - kScrollPanelBar);
    Widget_MoveTo(&panel->view.base, w->x, w->y, innerW, innerH);
    Widget_MoveTo(&panel->vertical.base, static_cast<int16_t>(w->x + innerW), w->y, kScrollPanelBar,
                  innerH);
    Widget_MoveTo(&panel->horizontal.base, w->x, static_cast<int16_t>(w->y + innerH), innerW,
                  kScrollPanelBar);
}

void Start(Widget* w) {
    Widget_DefaultStart(w);
    KineticScroll_Start(&Of(w)->scroll);
}

void Update(Widget* w) {
    ScrollPanel* panel = Of(w);
    Place(panel);
    // Place() has positioned the parts; the default update would otherwise
    // stretch them over the whole panel for one frame.
    w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
    // The scroller moves first, so that the layout places the content where
    // the finger is in this same frame; it clamps against the range the
    // layout found last frame, and the layout clamps again.
    panel->scroll.scrollX = static_cast<int16_t>(-panel->view.scrollX);
    panel->scroll.scrollY = static_cast<int16_t>(-panel->view.scrollY);
    KineticScroll_Update(&panel->scroll);
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    ScrollPanel* panel = Of(w);
    KineticScroll_DrawTouchRect(&panel->scroll, panel->view.base.x, panel->view.base.y,
                                panel->view.base.width, panel->view.base.height);
    // Content drawn over the drag area carries the scroller's tag too;
    // touchable children set their own.
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&panel->scroll.touch)));
    Widget_DefaultRender(w);
    Gfx_EmitDl(dl::Tag(255));
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    ScrollPanel* panel = Of(w);
    KineticScroll_End(&panel->scroll);
    Widget_DefaultEnd(w);
    Widget_Detach(&panel->view.base);
    Widget_Detach(&panel->vertical.base);
    Widget_Detach(&panel->horizontal.base);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Start, Widget_DefaultEnable, Update, Render, Widget_DefaultIdle,
    Widget_DefaultDisable,    End};

void AddPart(Widget* part, ScrollPanel* panel) {
    part->flags |= kWidgetActive;
    part->owner = panel;
    Widget_AttachLast(part, &panel->base);
}

} // namespace

void ScrollPanel_Init(ScrollPanel* panel) {
    Widget_Init(&panel->base);
    panel->base.kind = kKindScrollPanel;
    panel->base.slots = &kSlots;
    panel->base.localWidth = 200;
    panel->base.localHeight = 150;

    ScrollLayout_Init(&panel->view);
    panel->view.alignment = 0; // content starts at the top-left, scrolls both ways
    panel->view.clip = 1;
    AddPart(&panel->view.base, panel);

    ScrollBar_Init(&panel->vertical);
    panel->vertical.value = VerticalValue;
    panel->vertical.size = VerticalSize;
    panel->vertical.range = VerticalRange;
    AddPart(&panel->vertical.base, panel);
    ScrollBar_Init(&panel->horizontal);
    panel->horizontal.value = HorizontalValue;
    panel->horizontal.size = HorizontalSize;
    panel->horizontal.range = HorizontalRange;
    AddPart(&panel->horizontal.base, panel);

    ScrollBinding<ScrollPanel>::Bind(panel);
    panel->base.container = &panel->view.base;
}
