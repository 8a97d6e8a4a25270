/*
 * Lays out active children along one axis in two passes: Measure totals their sizes and decides
 * where free space goes, then Place walks the same order and assigns rectangles. Both run from
 * Update, and only when the layout is marked dirty or its watched settings differ from the saved
 * copy. Auto-size follows placement and works from the same measurement. Update, Render and Idle
 * then go through the children, each with its own culling bit.
 */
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
    return Widget_Has(c, kWidgetActive);
}
bool IsStretch(const Widget* c) {
    return c->kind == kKindStretch;
}
DlRect RectOf(const Widget* c) {
    return DlRect{c->x, c->y, c->width, c->height};
}
bool Visible(const Widget* c) {
    return Widget_Has(c, kWidgetPositioned) && Rect_Visible(RectOf(c));
}

struct Axis {
    int origin, size;
};

// What the first pass learns: the two axes inside the margin, the children's
// total along the main axis, and how the free space is handed out.
struct LineMeasure {
    bool horizontal;
    Axis main, cross;
    int spacing;
    int crossAlign;
    int children, childrenSize, weights; // stretches count by weight, not size
    int spacingTotal, content, freeSpace;
    bool stretchShare; // free space goes to the stretches by weight
    bool proportional; // the children grow or shrink in proportion to their size
    int start;         // main-axis position of the first child
};

// Takes the size the child asks for, not its placed rectangle; a negative one counts as zero.
int MainSizeOf(const Widget* c, bool horizontal) {
    return Max0(horizontal ? c->localWidth : c->localHeight);
}
int CrossSizeOf(const Widget* c, bool horizontal) {
    return Max0(horizontal ? c->localHeight : c->localWidth);
}

// Where the free space goes: an offset for centred or end alignment, a share
// for the stretches, or proportional sizes (fill, or shrink on overflow).
void ChooseDistribution(const LinearLayout* L, int mainAlign, LineMeasure& m) {
    m.stretchShare = false;
    m.proportional = false;
    m.start = m.main.origin;
    if (m.freeSpace > 0) {
        if (mainAlign == ALIGN_FILL && m.weights > 0) {
            m.stretchShare = true;
        } else if (mainAlign == ALIGN_CENTER) {
            m.start += m.freeSpace / 2;
        } else if (mainAlign == ALIGN_END) {
            m.start += m.freeSpace;
        } else if (mainAlign == ALIGN_FILL) {
            m.proportional = true;
        }
    } else if (m.freeSpace < 0) {
        if (L->overflow == OVERFLOW_SHRINK) {
            m.proportional = true;
        } else if (mainAlign == ALIGN_CENTER) {
            // The free space is negative here: at -20 the first child starts 10 before the origin,
            // so the overflow is split between both ends.
            m.start += m.freeSpace / 2;
        } else if (mainAlign == ALIGN_END) {
            m.start += m.freeSpace;
        } else if (mainAlign == ALIGN_FILL && m.weights > 0) {
            // The shares are negative in this case. Place gives such stretches no length and moves
            // the children after them back.
            m.stretchShare = true;
        }
    }
}

// First pass, in attachment order (last child first).
LineMeasure Measure(const LinearLayout* L) {
    const Widget* w = &L->base;
    LineMeasure m{};
    m.horizontal = (L->orientation & kLinearHorizontal) != 0;
    int margin = L->margin;
    // Capping at half of each side keeps the inner area from going negative: a width of 30 with a
    // margin of 20 gives a margin of 15 and no inner width.
    if (margin > w->width / 2) margin = w->width / 2;
    if (margin > w->height / 2) margin = w->height / 2;
    if (margin < 0) margin = 0;
    Axis ax{w->x + margin, Max0(w->width - 2 * margin)};
    Axis ay{w->y + margin, Max0(w->height - 2 * margin)};
    m.main = m.horizontal ? ax : ay;
    m.cross = m.horizontal ? ay : ax;
    m.spacing = Max0(L->spacing);
    // The alignment bits belong to screen directions, so orientation decides which pair governs
    // the main axis.
    int mainAlign = m.horizontal ? (L->alignment & 3) : ((L->alignment >> 2) & 3);
    m.crossAlign = m.horizontal ? ((L->alignment >> 2) & 3) : (L->alignment & 3);

    for (const Widget* c = w->lastChild; c; c = c->previous) {
        if (!Active(c)) continue;
        if (IsStretch(c)) {
            // A stretch adds neither length nor a spacing of its own; Place takes its spacing out
            // of its share.
            m.weights += reinterpret_cast<const Stretch*>(c)->weight;
        } else {
            ++m.children;
            m.childrenSize += MainSizeOf(c, m.horizontal);
        }
    }
    // With only stretches present this is minus one spacing, which enlarges the free space by the
    // spacing that Place subtracts again. A lone stretch therefore fills the line exactly.
    m.spacingTotal = m.spacing * (m.children - 1);
    m.content = m.childrenSize + m.spacingTotal;
    m.freeSpace = m.main.size - m.content;
    ChooseDistribution(L, mainAlign, m);
    return m;
}

// A child's position and size across the line.
Axis PlaceAcross(const LinearLayout* L, const LineMeasure& m, const Widget* c) {
    int own = CrossSizeOf(c, m.horizontal);
    Axis a{m.cross.origin, own};
    // In a column a stretch always spans the full width; in a row it follows the layout's
    // alignment like any child.
    int align = (IsStretch(c) && !m.horizontal) ? ALIGN_FILL : m.crossAlign;
    switch (align) {
    case ALIGN_CENTER:
        a.origin += (m.cross.size - own) / 2;
        break;
    case ALIGN_END:
        a.origin += m.cross.size - own;
        break;
    case ALIGN_FILL:
        a.size = m.cross.size;
        break;
    default:
        break;
    }
    if (L->overflow == OVERFLOW_SHRINK && a.size > m.cross.size) a.size = m.cross.size;
    return a;
}

// Second pass, same order: every child's rectangle, clipped children
// unpositioned.
void Place(LinearLayout* L, const LineMeasure& m) {
    Widget* w = &L->base;
    const int s = m.spacing;
    int pos = m.start;
    // Each share is cut from what is left, so rounding never loses pixels: 10 split over three
    // equal weights gives 3, 3 and 4.
    int remainingFree = m.freeSpace, remainingWeight = m.weights;
    int remainingSpace = m.main.size - m.spacingTotal, remainingSize = m.childrenSize;
    int layoutMainStart = m.horizontal ? w->x : w->y;
    int layoutMainEnd = layoutMainStart + (m.horizontal ? w->width : w->height);

    for (Widget* c = w->lastChild; c; c = c->previous) {
        if (!Active(c)) continue;
        Axis across = PlaceAcross(L, m, c);

        int mainPos = pos, mainSize;
        if (IsStretch(c)) {
            // The weight test also keeps stretches of zero weight from causing a division by zero.
            if (m.stretchShare && remainingWeight > 0) {
                int weight = reinterpret_cast<Stretch*>(c)->weight;
                int share = remainingFree * weight / remainingWeight;
                remainingFree -= share;
                remainingWeight -= weight;
                // The position advances by the whole share but the stretch is one spacing shorter,
                // leaving the gap before the next child. In a line of 100 with spacing 4 and a
                // stretch between two children of 20, the share is 56: the stretch covers 24 to 76
                // and the last child starts at 80.
                mainSize = Max0(share - s);
                pos += share;
            } else {
                // Without a share the position does not advance either, so the stretch leaves no
                // extra gap.
                mainSize = 0;
            }
        } else if (m.proportional) {
            int ownMain = MainSizeOf(c, m.horizontal);
            // Scales in proportion to own size: with 100 available, children of 20 and 30 become
            // 40 and 60. The test avoids dividing by zero when the children have no length.
            int share = remainingSize > 0 ? remainingSpace * ownMain / remainingSize : 0;
            remainingSpace -= share;
            remainingSize -= ownMain;
            mainSize = Max0(share);
            pos += share + s;
        } else {
            mainSize = MainSizeOf(c, m.horizontal);
            pos += mainSize + s;
        }

        if (m.horizontal) {
            Widget_SetGlobalRect(c, static_cast<int16_t>(mainPos),
                                 static_cast<int16_t>(across.origin),
                                 static_cast<int16_t>(mainSize), static_cast<int16_t>(across.size));
        } else {
            Widget_SetGlobalRect(c, static_cast<int16_t>(across.origin),
                                 static_cast<int16_t>(mainPos), static_cast<int16_t>(across.size),
                                 static_cast<int16_t>(mainSize));
        }
        // Compares against the layout's whole rectangle, not the area inside the margin. A child
        // that is only partly outside loses its positioned flag, and Render then skips it
        // entirely.
        if (L->overflow == OVERFLOW_CLIP &&
            (mainPos < layoutMainStart || mainPos + mainSize > layoutMainEnd)) {
            c->flags &= static_cast<uint8_t>(~kWidgetPositioned);
        }
    }
}

// Without overflow handling the layout may take its content's length.
void AutoSize(LinearLayout* L, const LineMeasure& m) {
    if (L->overflow != OVERFLOW_NONE) return;
    Widget* w = &L->base;
    // Uses the configured margin rather than the one Measure capped, so a layout that is too small
    // at present still asks for its full length: content 60 with margin 5 gives 70.
    int margin = Max0(L->margin);
    int content = m.children == 0 ? -m.spacing : m.content;
    if (m.horizontal && (L->autoSize & kAutoSizeWidth)) {
        Widget_SetLocalWidth(w, static_cast<int16_t>(content + 2 * margin));
    } else if (!m.horizontal && (L->autoSize & kAutoSizeHeight)) {
        Widget_SetLocalHeight(w, static_cast<int16_t>(content + 2 * margin));
    }
}

// Placement uses the rectangle the layout has on entry; the local size set by AutoSize comes too
// late for this pass.
void Layout(LinearLayout* L) {
    const LineMeasure m = Measure(L);
    Place(L, m);
    AutoSize(L, m);
}

void Update(Widget* w) {
    LinearLayout* L = reinterpret_cast<LinearLayout*>(w);
    // Compares the eight bytes from margin through reserved as one block, so those fields must
    // stay adjacent and in step with the size of watched. The cull and autoSize fields lie outside
    // it, and changing them does not trigger a new layout.
    if (std::memcmp(&L->margin, L->watched, sizeof L->watched) != 0) {
        std::memcpy(L->watched, &L->margin, sizeof L->watched);
        w->flags |= kWidgetLayoutDirty;
    }
    if (Widget_Has(w, kWidgetLayoutDirty)) {
        // Cleared before the layout runs, so a mark set during it survives until the next update.
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        Layout(L);
    }
    bool cull = (L->cull & kCullUpdate) != 0;
    // Children are updated after placement, so they already see their new rectangles.
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        if (Active(c) && (!cull || Visible(c))) Widget_Update(c);
    });
}

void Render(Widget* w) {
    bool cull = (reinterpret_cast<LinearLayout*>(w)->cull & kCullRender) != 0;
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        // The positioned flag is required even without culling, which is what hides clipped
        // children. Update and Idle still reach those unless their culling bit is set.
        if (Active(c) && Widget_Has(c, kWidgetPositioned) && (!cull || Rect_Visible(RectOf(c))))
            Widget_Render(c);
    });
}

void Idle(Widget* w) {
    bool cull = (reinterpret_cast<LinearLayout*>(w)->cull & kCullIdle) != 0;
    Widget_ForEachLastToFirst(w, [cull](Widget* c) {
        if (Active(c) && (!cull || Visible(c))) Widget_Idle(c);
    });
}

} // namespace

void LinearLayout_Init(LinearLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = kKindLinearLayout;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
    layout->margin = 0;
    layout->spacing = 4;
    // Bit 0 is clear, so the default is a column.
    layout->orientation = 0x02;
    // Fill horizontally, start vertically: in the default column, children take the full width and
    // stack from the top.
    layout->alignment = 3;
    layout->overflow = OVERFLOW_NONE;
    layout->reserved = 0;
    layout->cull = kCullRender;
    layout->autoSize = 0;
    // Starting with an equal copy means only later edits of the settings count as changes.
    std::memcpy(layout->watched, &layout->margin, sizeof layout->watched);
}
