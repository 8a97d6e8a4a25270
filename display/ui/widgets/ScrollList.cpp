/*
 * Shows a long list through a fixed set of row labels that are given new indices and positions on
 * each update. The list's scrollY is the position that counts: Update limits it, hands it negated
 * to the kinetic scroller and takes the scroller's movement back through FollowScroll before it
 * places the rows. Render draws the parts itself instead of using the default render, since the
 * rows are clipped to the view and the bar is not. A tap is turned into a row by ScrollList_RowAt,
 * using the same scrollY and row height as the drawing.
 */
#include "ScrollList.h"

#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

ScrollList* Of(void* w) {
    return static_cast<ScrollList*>(w);
}

int Thirty(void*) {
    return 30;
}
int32_t Empty(void*) {
    return 0;
}
const char* NoText(void*, int32_t) {
    return "";
}
void NoSelect(void*, int32_t) {}

// Never below 1, because the height is used as a divisor in Update and ScrollList_RowAt.
int RowHeight(const ScrollList* list) {
    int h = list->rowHeight(list->base.owner);
    return h < 1 ? 1 : h;
}
// Rows that fit the view give 0. With 20 rows of 30 pixels in a view 150 high, the list can scroll
// 600 - 150 = 450 pixels.
int32_t MaxScroll(const ScrollList* list) {
    int32_t excess = list->count(list->base.owner) * RowHeight(list) - list->base.height;
    return excess > 0 ? excess : 0;
}
int16_t ViewWidth(const ScrollList* list) {
    return static_cast<int16_t>(list->base.width - kScrollListBar);
}

// The scroller counts the finger's travel; the rows follow the finger, so
// the list scrolls the opposite way.
int Scrollable(void* l) {
    return MaxScroll(Of(l)) > 0;
}
// The scroller's position is the negated scrollY, so the end of the list is its minimum: -450 for
// a list that can scroll 450 pixels.
int MinY(void* l) {
    return -MaxScroll(Of(l));
}
void FollowScroll(void* l) {
    Of(l)->scrollY = -Of(l)->scroll.scrollY;
}

// A release where it was pressed selects; one after a drag does not.
void Tap(void* ks) {
    KineticScroll* scroll = static_cast<KineticScroll*>(ks);
    ScrollList* list = Of(scroll->owner);
    // A move of exactly the dead zone still counts as a tap; one pixel more on either axis makes
    // it a drag.
    int dead = scroll->deadZone(list);
    int dx = Touch_X() - scroll->startTouchX, dy = Touch_Y() - scroll->startTouchY;
    if (dx > dead || dx < -dead || dy > dead || dy < -dead) return;
    int32_t row = ScrollList_RowAt(list, Touch_Y());
    if (row < 0) return;
    // Stored before the callback, so that the owner already finds the new selection in the list.
    list->selected = row;
    list->onSelect(list->base.owner, row);
}

// Row labels: their owner is their row.
const Theme* ListTheme(void* r) {
    ScrollList* list = static_cast<ScrollListRow*>(r)->list;
    return list->theme(list->base.owner);
}
int ListFont(void* r) {
    ScrollList* list = static_cast<ScrollListRow*>(r)->list;
    return list->font(list->base.owner);
}
const char* RowText(void* r) {
    ScrollListRow* row = static_cast<ScrollListRow*>(r);
    return row->list->text(row->list->base.owner, row->index);
}
int Centred(void*) {
    return 1;
}

int BarValue(void* l) {
    return Of(l)->scrollY;
}
int BarSize(void* l) {
    return Of(l)->base.height;
}
// Equals the height of all rows once they overflow the view (150 + 450 = 600); otherwise it equals
// the bar's size, and the thumb fills the bar.
int BarRange(void* l) {
    return Of(l)->base.height + MaxScroll(Of(l));
}

void Update(Widget* w) {
    ScrollList* list = Of(w);
    int32_t highest = MaxScroll(list);
    if (list->scrollY > highest) list->scrollY = highest; // the list may have shrunk
    if (list->scrollY < 0) list->scrollY = 0;
    // The scroller is set from the list on each update, so a scrollY changed from outside or
    // limited above is where the next movement starts. It has to run before the rows are placed
    // for a drag to show in the same frame.
    list->scroll.scrollY = static_cast<int16_t>(-list->scrollY);
    KineticScroll_Update(&list->scroll);

    Widget_MoveTo(&list->bar.base, static_cast<int16_t>(w->x + ViewWidth(list)), w->y,
                  kScrollListBar, w->height);
    int rowH = RowHeight(list);
    int32_t count = list->count(w->owner);
    // With scrollY 70 and rows of 30 pixels the first row is 2, and its top lies 10 pixels above
    // the view; the scissor in Render cuts that part off.
    int32_t first = list->scrollY / rowH;
    for (int i = 0; i < kScrollListRows; ++i) {
        ScrollListRow* row = &list->rows[i];
        row->index = first + i;
        int32_t top = w->y + row->index * rowH - list->scrollY;
        // Labels past the last row or below the view are switched off, and Render skips them.
        bool shown = row->index < count && top < w->y + w->height;
        Widget_SetActive(&row->label.base, shown);
        if (shown) {
            Widget_SetGlobalRect(&row->label.base, static_cast<int16_t>(w->x + kScrollListIndent),
                                 static_cast<int16_t>(top),
                                 static_cast<int16_t>(ViewWidth(list) - kScrollListIndent),
                                 static_cast<int16_t>(rowH));
        }
    }
    w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty); // every part is placed above
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    ScrollList* list = Of(w);
    const Theme* theme = Theme_OrCurrent(list->theme(w->owner));
    int16_t viewW = ViewWidth(list);
    KineticScroll_DrawTouchRect(&list->scroll, w->x, w->y, viewW, w->height);
    DlRect previous = Dl_ScissorPush(DlRect{w->x, w->y, viewW, w->height});
    // Everything in the view carries the scroller's tag.
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&list->scroll.touch)));
    int rowH = RowHeight(list);
    for (const ScrollListRow& row : list->rows) {
        if (!Widget_Has(&row.label.base, kWidgetActive)) continue;
        int32_t top = row.label.base.y;
        if (row.index == list->selected) {
            Draw_RoundRect16(w->x * 16, top * 16, viewW * 16, rowH * 16, 0,
                             0xFF000000u | theme->primary);
        }
        // Half a pixel above the row's lower edge, in sixteenths, so the separator belongs to this
        // row and not to the next.
        Draw_Line16(w->x * 16, (top + rowH) * 16 - 8, (w->x + viewW) * 16, (top + rowH) * 16 - 8, 8,
                    0xFF000000u | theme->secondary);
    }
    // A second pass, so that the text lies over the highlights and separators of all rows.
    for (ScrollListRow& row : list->rows) {
        Widget* label = &row.label.base;
        if (Widget_Has(label, kWidgetActive) && Widget_Has(label, kWidgetPositioned))
            Widget_Render(label);
    }
    // The bar lies to the right of the clipped area and would be cut away under the view's
    // scissor.
    Dl_ScissorSet(previous);
    Widget_Render(&list->bar.base); // under its own tag, outside the view
    Gfx_EmitDl(dl::Tag(255));
}

void Start(Widget* w) {
    Widget_DefaultStart(w);
    KineticScroll_Start(&Of(w)->scroll);
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    ScrollList* list = Of(w);
    KineticScroll_End(&list->scroll);
    Widget_DefaultEnd(w);
    Widget_Detach(&list->bar.base);
    for (ScrollListRow& row : list->rows)
        Widget_Detach(&row.label.base);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Start, Widget_DefaultEnable, Update, Render, Widget_DefaultIdle,
    Widget_DefaultDisable,    End};

} // namespace

// Takes y in the same coordinates as the widget's own y. The lower edge is already outside, and
// the blank space under a short list gives -1. With scrollY 70 and rows of 30, a point 25 pixels
// below the top is in row (25 + 70) / 30 = 3.
int32_t ScrollList_RowAt(const ScrollList* list, int16_t y) {
    const Widget* w = &list->base;
    if (y < w->y || y >= w->y + w->height) return -1;
    int32_t row = (y - w->y + list->scrollY) / RowHeight(list);
    return row < list->count(w->owner) ? row : -1;
}

void ScrollList_Init(ScrollList* list) {
    Widget_Init(&list->base);
    list->base.kind = kKindScrollList;
    list->base.slots = &kSlots;
    list->base.localWidth = 200;
    list->base.localHeight = 150;
    list->theme = prop::CurrentTheme;
    list->font = prop::Font27;
    list->rowHeight = Thirty;
    list->count = Empty;
    list->text = NoText;
    list->onSelect = NoSelect;
    list->scrollY = 0;
    list->selected = -1;

    for (ScrollListRow& row : list->rows) {
        row.list = list;
        row.index = 0;
        Label_Init(&row.label);
        row.label.flags = 0; // a row's height, text centred in it
        // The label's callbacks receive this record as their owner, which gives them both the list
        // and the current index. The list must therefore stay at its address after Init.
        row.label.base.owner = &row;
        row.label.theme = ListTheme;
        row.label.font = ListFont;
        row.label.text = RowText;
        row.label.verticalAlignment = Centred;
        Widget_AttachLast(&row.label.base, &list->base);
    }
    ScrollBar_Init(&list->bar);
    list->bar.base.flags |= kWidgetActive;
    list->bar.base.owner = list;
    list->bar.theme = [](void* l) { return Of(l)->theme(Of(l)->base.owner); };
    list->bar.value = BarValue;
    list->bar.size = BarSize;
    list->bar.range = BarRange;
    Widget_AttachLast(&list->bar.base, &list->base);

    KineticScroll_Init(&list->scroll, list);
    list->scroll.verticalEnabled = Scrollable;
    list->scroll.minScrollY = MinY;
    list->scroll.onChange = FollowScroll;
    list->scroll.touch.onTap = Tap;
}
