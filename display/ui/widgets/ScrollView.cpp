/*
 * Puts a frame round a scroll panel and a column of children inside that panel. Update sizes the
 * panel to the inside of the frame and the column to the panel's viewport, then the default update
 * carries on with the parts. Children attached to the view land in the column, which grows in
 * height with them; the panel does the scrolling and shows the bars.
 */
#include "ScrollView.h"

#include "KindIds.h"
#include "Properties.h"
#include "ThemePanel.h"

namespace {

ScrollView* Of(void* w) {
    return static_cast<ScrollView*>(w);
}

void Update(Widget* w) {
    ScrollView* view = Of(w);
    // A view 200 by 150 gets a panel of 194 by 144, and a column 184 wide once the panel's bar is
    // taken off.
    Widget_MoveTo(&view->panel.base, static_cast<int16_t>(w->x + kScrollViewFrame),
                  static_cast<int16_t>(w->y + kScrollViewFrame),
                  static_cast<int16_t>(w->width - 2 * kScrollViewFrame),
                  static_cast<int16_t>(w->height - 2 * kScrollViewFrame));
    // As wide as the panel's viewport, so that only the height scrolls.
    Widget_SetLocalWidth(&view->column.base,
                         static_cast<int16_t>(w->width - 2 * kScrollViewFrame - kScrollPanelBar));
    w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty); // the panel is placed above
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    Draw_ThemePanel(Of(w)->theme(w->owner), w->x, w->y, w->width, w->height, 4, true);
    Widget_DefaultRender(w);
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    Widget_DefaultEnd(w);
    // The column hangs inside the panel, so it is taken out before the panel itself is.
    Widget_Detach(&Of(w)->column.base);
    Widget_Detach(&Of(w)->panel.base);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Widget_DefaultStart,
                            Widget_DefaultEnable,
                            Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            End};

} // namespace

void ScrollView_Init(ScrollView* view) {
    Widget_Init(&view->base);
    view->base.kind = kKindScrollView;
    view->base.slots = &kSlots;
    view->base.localWidth = 200;
    view->base.localHeight = 150;
    view->theme = prop::CurrentTheme;

    ScrollPanel_Init(&view->panel);
    view->panel.base.flags |= kWidgetActive;
    view->panel.base.owner = view;
    Widget_AttachFirst(&view->panel.base, &view->base);

    LinearLayout_Init(&view->column);
    view->column.alignment = ALIGN_FILL | ALIGN_START << 2; // full width, from the top
    view->column.margin = 4;
    view->column.autoSize = kAutoSizeHeight;
    view->column.base.flags |= kWidgetActive;
    view->column.base.owner = view;
    Widget_AttachFirst(&view->column.base, &view->panel.base); // into the panel's viewport
    // Set last: the panel has to be attached to the view itself, and with the container already in
    // place it would be sent into the column that it is meant to hold.
    view->base.container = &view->column.base;
}
