#include "LinearLayout.h"

#include <cstring>

#include "DlState.h"
#include "KindIds.h"
#include "Stretch.h"

namespace {

void Update(Widget* w);
void Render(Widget* w);
void Idle(Widget* w);

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable, Update, Render, Idle,
    Widget_DefaultDisable,    Widget_DefaultEnd};

int Max0(int v) {
    return v > 0 ? v : 0;
}
bool Active(const Widget* c) {
    return Widget_Has(c, WIDGET_ACTIVE);
}
bool IsStretch(const Widget* c) {
    return c->kind == KIND_STRETCH;
}
DlRect RectOf(const Widget* c) {
    return DlRect{c->x, c->y, c->width, c->height};
}
bool Visible(const Widget* c) {
    return Widget_Has(c, WIDGET_POSITIONED) && Rect_Visible(RectOf(c));
}

struct Axis {
    int origin, size;
};

void Layout(LinearLayout* L) {
    Widget* w = &L->base;
    bool horizontal = (L->orientation & LINEAR_HORIZONTAL) != 0;
    int m = L->margin;
    if (m > w->width / 2) m = w->width / 2;
    if (m > w->height / 2) m = w->height / 2;
    if (m < 0) m = 0;
    Axis ax{w->x + m, Max0(w->width - 2 * m)};
    Axis ay{w->y + m, Max0(w->height - 2 * m)};
    Axis main = horizontal ? ax : ay;
    Axis cross = horizontal ? ay : ax;
    int s = Max0(L->spacing);
    int mainAlign = horizontal ? (L->alignment & 3) : ((L->alignment >> 2) & 3);
    int crossAlign = horizontal ? ((L->alignment >> 2) & 3) : (L->alignment & 3);
    auto mainSizeOf = [horizontal](const Widget* c) {
        return Max0(horizontal ? c->localWidth : c->localHeight);
    };
    auto crossSizeOf = [horizontal](const Widget* c) {
        return Max0(horizontal ? c->localHeight : c->localWidth);
    };

    // Pass 1, in attachment order (last child first).
    int n = 0, sum = 0, weights = 0;
    for (Widget* c = w->lastChild; c; c = c->previous) {
        if (!Active(c)) continue;
        if (IsStretch(c)) {
            weights += reinterpret_cast<Stretch*>(c)->weight;
        } else {
            ++n;
            sum += mainSizeOf(c);
        }
    }
    int spacingTotal = s * (n - 1);
    int content = sum + spacingTotal;
    int freeSpace = main.size - content;

    bool stretchShare = false, proportional = false;
    int pos = main.origin;
    if (freeSpace > 0) {
        if (mainAlign == ALIGN_FILL && weights > 0) {
            stretchShare = true;
        } else if (mainAlign == ALIGN_CENTER) {
            pos += freeSpace / 2;
        } else if (mainAlign == ALIGN_END) {
            pos += freeSpace;
        } else if (mainAlign == ALIGN_FILL) {
            proportional = true;
        }
    } else if (freeSpace < 0) {
        if (L->overflow == OVERFLOW_SHRINK) {
            proportional = true;
        } else if (mainAlign == ALIGN_CENTER) {
            pos += freeSpace / 2;
        } else if (mainAlign == ALIGN_END) {
            pos += freeSpace;
        } else if (mainAlign == ALIGN_FILL && weights > 0) {
            stretchShare = true;
        }
    }

    int remainingFree = freeSpace, remainingWeight = weights;
    int remainingSpace = main.size - spacingTotal, remainingSize = sum;
    int layoutMainStart = horizontal ? w->x : w->y;
    int layoutMainEnd = layoutMainStart + (horizontal ? w->width : w->height);

    // Pass 2, same order.
    for (Widget* c = w->lastChild; c; c = c->previous) {
        if (!Active(c)) continue;
        int own = crossSizeOf(c);
        int crossPos = cross.origin, crossSize = own;
        int childCrossAlign = (IsStretch(c) && !horizontal) ? ALIGN_FILL : crossAlign;
        switch (childCrossAlign) {
        case ALIGN_CENTER:
            crossPos += (cross.size - own) / 2;
            break;
        case ALIGN_END:
            crossPos += cross.size - own;
            break;
        case ALIGN_FILL:
            crossSize = cross.size;
            break;
        default:
            break;
        }
        if (L->overflow == OVERFLOW_SHRINK && crossSize > cross.size) crossSize = cross.size;

        int mainPos = pos, mainSize;
        if (IsStretch(c)) {
            if (stretchShare && remainingWeight > 0) {
                int weight = reinterpret_cast<Stretch*>(c)->weight;
                int share = remainingFree * weight / remainingWeight;
                remainingFree -= share;
                remainingWeight -= weight;
                mainSize = Max0(share - s);
                pos += share;
            } else {
                mainSize = 0;
            }
        } else if (proportional) {
            int ownMain = mainSizeOf(c);
            int share = remainingSize > 0 ? remainingSpace * ownMain / remainingSize : 0;
            remainingSpace -= share;
            remainingSize -= ownMain;
            mainSize = Max0(share);
            pos += share + s;
        } else {
            mainSize = mainSizeOf(c);
            pos += mainSize + s;
        }

        if (horizontal) {
            Widget_SetGlobalRect(c, static_cast<int16_t>(mainPos), static_cast<int16_t>(crossPos),
                                 static_cast<int16_t>(mainSize), static_cast<int16_t>(crossSize));
        } else {
            Widget_SetGlobalRect(c, static_cast<int16_t>(crossPos), static_cast<int16_t>(mainPos),
                                 static_cast<int16_t>(crossSize), static_cast<int16_t>(mainSize));
        }
        if (L->overflow == OVERFLOW_CLIP &&
            (mainPos < layoutMainStart || mainPos + mainSize > layoutMainEnd)) {
            c->flags &= static_cast<uint8_t>(~WIDGET_POSITIONED);
        }
    }

    if (L->overflow == OVERFLOW_NONE) {
        int margin = Max0(L->margin);
        if (n == 0) content = -s;
        if (horizontal && (L->autoSize & AUTO_SIZE_WIDTH)) {
            Widget_SetLocalWidth(w, static_cast<int16_t>(content + 2 * margin));
        } else if (!horizontal && (L->autoSize & AUTO_SIZE_HEIGHT)) {
            Widget_SetLocalHeight(w, static_cast<int16_t>(content + 2 * margin));
        }
    }
}

void Update(Widget* w) {
    LinearLayout* L = reinterpret_cast<LinearLayout*>(w);
    if (std::memcmp(&L->margin, L->watched, sizeof L->watched) != 0) {
        std::memcpy(L->watched, &L->margin, sizeof L->watched);
        w->flags |= WIDGET_LAYOUT_DIRTY;
    }
    if (Widget_Has(w, WIDGET_LAYOUT_DIRTY)) {
        w->flags &= static_cast<uint8_t>(~WIDGET_LAYOUT_DIRTY);
        Layout(L);
    }
    bool cull = (L->cull & CULL_UPDATE) != 0;
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        if (Active(c) && (!cull || Visible(c))) Widget_Update(c);
    });
}

void Render(Widget* w) {
    bool cull = (reinterpret_cast<LinearLayout*>(w)->cull & CULL_RENDER) != 0;
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        if (Active(c) && Widget_Has(c, WIDGET_POSITIONED) && (!cull || Rect_Visible(RectOf(c))))
            Widget_Render(c);
    });
}

void Idle(Widget* w) {
    bool cull = (reinterpret_cast<LinearLayout*>(w)->cull & CULL_IDLE) != 0;
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        if (Active(c) && (!cull || Visible(c))) Widget_Idle(c);
    });
}

} // namespace

void LinearLayout_Init(LinearLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = KIND_LINEAR_LAYOUT;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
    layout->margin = 0;
    layout->spacing = 4;
    layout->orientation = 0x02;
    layout->alignment = 3;
    layout->overflow = OVERFLOW_NONE;
    layout->reserved = 0;
    layout->cull = CULL_RENDER;
    layout->autoSize = 0;
    std::memcpy(layout->watched, &layout->margin, sizeof layout->watched);
}
