/*
 * Lays the active children over one another inside the widget's rectangle, each aligned per axis
 * and shifted by the scroll position. An update recomputes when the layout is dirty or when scroll
 * position or alignment differs from the watched copies, so writers may simply assign those
 * fields. Compute derives the scroll range, clamps the position, moves the children and reports a
 * clamped position through the callbacks.
 */
#include "ScrollLayout.h"

#include "DlState.h"
#include "KindIds.h"
#include "LinearLayout.h"

namespace {

void Update(Widget* w);
void Render(Widget* w);

void NoScroll(void*, int16_t) {}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart,   Widget_DefaultEnable, Update, Render,
    Widget_DefaultIdle,       Widget_DefaultDisable, Widget_DefaultEnd};

bool Active(const Widget* c) {
    return Widget_Has(c, kWidgetActive);
}

struct Range {
    int low, high;
};

// Scroll range for content exceeding the viewport by excess pixels. An excess of 101 gives 0 to
// 101 at the start, -50 to 51 in the center and -101 to 0 at the end. Content that fits cannot
// scroll.
Range RangeFor(int excess, int align) {
    if (excess <= 0) return {0, 0};
    switch (align) {
    case ALIGN_START:
        return {0, excess};
    case ALIGN_CENTER:
        return {-excess / 2, excess - excess / 2};
    case ALIGN_END:
        return {-excess, 0};
    default:
        return {0, 0};
    }
}

int16_t Clamp(int v, Range r) {
    return static_cast<int16_t>(v < r.low ? r.low : (v > r.high ? r.high : v));
}

// Position and size of a child along one axis.
void Place(int align, int origin, int size, int scroll, int own, int* pos, int* len) {
    switch (align) {
    case ALIGN_START:
        *pos = origin - scroll;
        *len = own;
        break;
    // An oversized child gets a negative offset: size 100 and own 201 give -50, so scrolling over
    // -50 to 51 reaches exactly both of its edges.
    case ALIGN_CENTER:
        *pos = origin - scroll + (size - own) / 2;
        *len = own;
        break;
    case ALIGN_END:
        *pos = origin + size - scroll - own;
        *len = own;
        break;
    // Any other alignment stretches the child to the viewport and ignores the scroll position.
    default:
        *pos = origin;
        *len = size;
        break;
    }
}

void Compute(ScrollLayout* S) {
    Widget* w = &S->base;
    // Children overlap, so the content size is the largest active child on each axis, not a sum.
    int contentW = 0, contentH = 0;
    for (Widget* c = w->firstChild; c; c = c->next) {
        if (!Active(c)) continue;
        if (c->localWidth > contentW) contentW = c->localWidth;
        if (c->localHeight > contentH) contentH = c->localHeight;
    }
    // Two bits per axis: an alignment of 6 splits into 2 horizontally and 1 vertically.
    int alignX = S->alignment & 3, alignY = (S->alignment >> 2) & 3;
    Range rx = RangeFor(contentW - w->width, alignX);
    Range ry = RangeFor(contentH - w->height, alignY);
    S->minScrollX = static_cast<int16_t>(rx.low);
    S->maxScrollX = static_cast<int16_t>(rx.high);
    S->minScrollY = static_cast<int16_t>(ry.low);
    S->maxScrollY = static_cast<int16_t>(ry.high);
    int16_t oldX = S->scrollX, oldY = S->scrollY;
    S->scrollX = Clamp(S->scrollX, rx);
    S->scrollY = Clamp(S->scrollY, ry);
    for (Widget* c = w->lastChild; c; c = c->previous) {
        if (!Active(c)) continue;
        int x, y, cw, ch;
        Place(alignX, w->x, w->width, S->scrollX, c->localWidth, &x, &cw);
        Place(alignY, w->y, w->height, S->scrollY, c->localHeight, &y, &ch);
        Widget_MoveTo(c, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cw),
                      static_cast<int16_t>(ch));
    }
    // Recorded before the callbacks run, so a scroll position written by a callback differs from
    // these copies and causes a new layout in the next update.
    S->watchedScrollX = S->scrollX;
    S->watchedScrollY = S->scrollY;
    S->watchedAlignment = S->alignment;
    // Only a change made by clamping is reported; a position written within the range is not
    // echoed to its writer.
    if (S->scrollX != oldX) S->onScrollX(w->owner, S->scrollX);
    if (S->scrollY != oldY) S->onScrollY(w->owner, S->scrollY);
}

void Update(Widget* w) {
    ScrollLayout* S = reinterpret_cast<ScrollLayout*>(w);
    if (Widget_Has(w, kWidgetLayoutDirty) || S->scrollX != S->watchedScrollX ||
        S->scrollY != S->watchedScrollY || S->alignment != S->watchedAlignment) {
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        Compute(S);
    }
    Widget_ForEachLastToFirst(w, [](Widget* c) {
        if (Active(c)) Widget_Update(c);
    });
    // A child's update may dirty this layout, for instance by changing its local size, so the
    // children are placed once more before rendering.
    if (Widget_Has(w, kWidgetLayoutDirty)) {
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        Compute(S);
    }
}

void Render(Widget* w) {
    ScrollLayout* S = reinterpret_cast<ScrollLayout*>(w);
    DlRect previous{};
    if (S->clip) previous = Dl_ScissorPush(DlRect{w->x, w->y, w->width, w->height});
    // The last child is drawn first, so the first one ends up on top, the reverse of
    // Widget_DefaultRender.
    Widget_ForEachLastToFirst(w, [](Widget* c) {
        if (Active(c) && Widget_Has(c, kWidgetPositioned)) Widget_Render(c);
    });
    if (S->clip) Dl_ScissorSet(previous);
}

} // namespace

void ScrollLayout_Init(ScrollLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = kKindScrollLayout;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
    layout->minScrollX = layout->maxScrollX = layout->minScrollY = layout->maxScrollY = 0;
    layout->scrollX = layout->scrollY = 0;
    layout->alignment = 3;
    layout->pad = 0;
    layout->clip = 0;
    layout->onScrollX = NoScroll;
    layout->onScrollY = NoScroll;
    layout->watchedScrollX = layout->watchedScrollY = 0;
    layout->watchedAlignment = layout->alignment;
}
