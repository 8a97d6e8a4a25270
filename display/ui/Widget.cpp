/*
 * Implements the widget tree: linking children, placing rectangles and passing life-cycle calls
 * down through the slots. A change to a child marks its parent dirty; the parent's next update
 * lays out its children and marks them positioned, which default rendering requires. A widget runs
 * while it and its ancestors are active and the topmost is a root. Attach, detach and activation
 * compare that state before and after the change to decide on enable or disable. Freed widgets
 * wait on a list until Widget_FlushFreed.
 */
#include "Widget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Widget* g_freeList = nullptr;

bool Active(const Widget* w) {
    return Widget_Has(w, kWidgetActive);
}

// Follows the container links, so a child attached to a composite widget lands in its innermost
// container. A widget that is its own container ends the walk.
Widget* EffectiveParent(Widget* parent) {
    while (parent->container && parent->container != parent)
        parent = parent->container;
    return parent;
}

// Needs a widget that has a parent. Where a neighbour is missing, the parent's first or last
// pointer moves instead.
void Unlink(Widget* w) {
    Widget* parent = w->parent;
    if (w->previous) {
        w->previous->next = w->next;
    } else {
        parent->firstChild = w->next;
    }
    if (w->next) {
        w->next->previous = w->previous;
    } else {
        parent->lastChild = w->previous;
    }
    w->parent = nullptr;
    w->next = nullptr;
    w->previous = nullptr;
}

// Shared by both attach variants; `first` selects the end of the list.
void Attach(Widget* w, Widget* parent, bool first) {
    parent = EffectiveParent(parent);
    // A root stays at the top of its tree, so attaching one does nothing.
    if (Widget_Has(w, kWidgetRoot)) return;
    if (w->parent) Widget_Detach(w);
    // Taken after the detach: a running widget moved between running parents
    // has just been disabled and must be enabled again.
    bool wasRunning = Widget_IsRunning(w);
    w->parent = parent;
    if (first) {
        w->previous = nullptr;
        w->next = parent->firstChild;
        if (parent->firstChild) parent->firstChild->previous = w;
        parent->firstChild = w;
        if (!parent->lastChild) parent->lastChild = w;
    } else {
        w->next = nullptr;
        w->previous = parent->lastChild;
        if (parent->lastChild) parent->lastChild->next = w;
        parent->lastChild = w;
        if (!parent->firstChild) parent->firstChild = w;
    }
    Widget_MarkDirty(parent);
    // Checked after linking, because Widget_IsRunning walks up the parent pointers.
    if (!wasRunning && Widget_IsRunning(w)) Widget_Enable(w);
}

// Moves stored global positions without marking anything dirty. An inactive child is skipped with
// its whole subtree; Widget_SetActive dirties its parent, so that layout runs again once the child
// is activated.
void ShiftActiveDescendants(Widget* w, int dx, int dy) {
    for (Widget* c = w->firstChild; c; c = c->next) {
        if (!Active(c)) continue;
        c->x = static_cast<int16_t>(c->x + dx);
        c->y = static_cast<int16_t>(c->y + dy);
        ShiftActiveDescendants(c, dx, dy);
    }
}

} // namespace

void Widget_DefaultInitialize(Widget*) {}

// Start reaches inactive children too, as end does; the other default passes visit only active
// ones.
void Widget_DefaultStart(Widget* w) {
    Widget_ForEachLastToFirst(w, [](Widget* c) { Widget_Start(c); });
}

void Widget_DefaultEnable(Widget* w) {
    Widget_ForEachLastToFirst(w, [](Widget* c) {
        if (Active(c)) Widget_Enable(c);
    });
}

void Widget_DefaultUpdate(Widget* w) {
    if (Widget_Has(w, kWidgetLayoutDirty)) {
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        for (Widget* c = w->lastChild; c; c = c->previous) {
            if (!Active(c)) continue;
            // Only a changed rectangle dirties the child, so an unmoved subtree is not laid out
            // again.
            if (c->x != w->x || c->y != w->y || c->width != w->width || c->height != w->height) {
                c->x = w->x;
                c->y = w->y;
                c->width = w->width;
                c->height = w->height;
                c->flags |= kWidgetLayoutDirty;
            }
            c->flags |= kWidgetPositioned;
        }
    }
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Active(c)) Widget_Update(c);
    });
}

void Widget_DefaultRender(Widget* w) {
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Active(c) && Widget_Has(c, kWidgetPositioned)) Widget_Render(c);
    });
}

void Widget_DefaultIdle(Widget* w) {
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Active(c)) Widget_Idle(c);
    });
}

void Widget_DefaultDisable(Widget* w) {
    Widget_ForEachLastToFirst(w, [](Widget* c) {
        if (Active(c)) Widget_Disable(c);
    });
}

void Widget_DefaultEnd(Widget* w) {
    Widget_ForEachLastToFirst(w, [](Widget* c) { Widget_End(c); });
    // A second pass, so every child has ended before any owned one is released.
    Widget_ForEachLastToFirst(w, [](Widget* c) {
        if (Widget_Has(c, kWidgetOwnedByParent)) {
            // Widget_Free refuses a widget with a parent, hence the detach first. The iteration
            // still reads the child's parent afterwards, which works because the memory is kept
            // until the flush.
            Widget_Detach(c);
            Widget_Free(c);
        }
    });
}

const WidgetSlots Widget_DefaultSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Widget_DefaultUpdate,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, Widget_DefaultEnd,
};

void Widget_Init(Widget* w) {
    // Clears only the Widget part, so a kind's own fields are left for its Init to set. With no
    // flags set, the widget starts inactive.
    std::memset(w, 0, sizeof(Widget));
    w->kind = kWidgetKind;
    w->slots = &Widget_DefaultSlots;
}

void Widget_AttachFirst(Widget* w, Widget* parent) {
    Attach(w, parent, true);
}

void Widget_AttachLast(Widget* w, Widget* parent) {
    Attach(w, parent, false);
}

void Widget_Detach(Widget* w) {
    // Read before unlinking, since without its parent the widget no longer counts as running. The
    // disable slot below therefore runs with the parent already null.
    bool wasRunning = Widget_IsRunning(w);
    if (w->parent) {
        Widget* parent = w->parent;
        Unlink(w);
        w->flags &= static_cast<uint8_t>(~kWidgetPositioned);
        Widget_MarkDirty(parent);
    }
    if (wasRunning) Widget_Disable(w);
}

void Widget_SetActive(Widget* w, bool on) {
    if (Active(w) == on) return;
    bool wasRunning = Widget_IsRunning(w);
    if (on) {
        w->flags |= kWidgetActive;
    } else {
        w->flags &= static_cast<uint8_t>(~kWidgetActive);
    }
    bool running = Widget_IsRunning(w);
    if (running && !wasRunning) Widget_Enable(w);
    if (!running && wasRunning) Widget_Disable(w);
    Widget_MarkDirty(w->parent);
    // Dropped in both directions, so a reactivated widget is not drawn at its old place before the
    // parent lays it out.
    w->flags &= static_cast<uint8_t>(~kWidgetPositioned);
}

bool Widget_IsRunning(const Widget* w) {
    const Widget* top = w;
    for (const Widget* p = w; p; p = p->parent) {
        if (!Active(p)) return false;
        top = p;
    }
    // A fully active but detached tree ends at a widget without the root flag, so it is not
    // running.
    return Widget_Has(top, kWidgetRoot);
}

// Local geometry is input to the parent's layout, so the parent is marked dirty and not the
// widget. An equal value returns early and causes no layout; the other three setters work alike.
void Widget_SetLocalX(Widget* w, int16_t value) {
    if (w->localX == value) return;
    w->localX = value;
    Widget_MarkDirty(w->parent);
}

void Widget_SetLocalY(Widget* w, int16_t value) {
    if (w->localY == value) return;
    w->localY = value;
    Widget_MarkDirty(w->parent);
}

void Widget_SetLocalWidth(Widget* w, int16_t value) {
    if (w->localWidth == value) return;
    w->localWidth = value;
    Widget_MarkDirty(w->parent);
}

void Widget_SetLocalHeight(Widget* w, int16_t value) {
    if (w->localHeight == value) return;
    w->localHeight = value;
    Widget_MarkDirty(w->parent);
}

void Widget_SetGlobalRect(Widget* w, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (w->x != x || w->y != y || w->width != width || w->height != height) {
        w->x = x;
        w->y = y;
        w->width = width;
        w->height = height;
        w->flags |= kWidgetLayoutDirty;
    }
    // Set even when the rectangle is unchanged, because detaching or toggling the widget clears
    // the flag but keeps the rectangle.
    w->flags |= kWidgetPositioned;
}

void Widget_MoveTo(Widget* w, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (w->x != x || w->y != y || w->width != width || w->height != height) {
        int dx = x - w->x;
        int dy = y - w->y;
        w->x = x;
        w->y = y;
        w->width = width;
        w->height = height;
        w->flags |= kWidgetLayoutDirty;
        // Carries the active subtree along at once: moving x from 10 to 4 shifts each active
        // descendant by -6, even where a nested layout would not run again.
        if (dx != 0 || dy != 0) ShiftActiveDescendants(w, dx, dy);
    }
    w->flags |= kWidgetPositioned;
}

// The memory is zeroed and never smaller than a Widget, so the base fields fit. The result is null
// when calloc fails.
Widget* Widget_Alloc(size_t recordSize) {
    return static_cast<Widget*>(
        std::calloc(1, recordSize < sizeof(Widget) ? sizeof(Widget) : recordSize));
}

void Widget_Free(Widget* w) {
    if (w->parent) {
        std::printf("Unable to free widget with parent\n");
        return;
    }
    // Clearing comes before the list link is stored, as the link lives in the same record. With
    // default slots and no children, a late slot call on the record does nothing.
    std::memset(w, 0, sizeof(Widget));
    w->slots = &Widget_DefaultSlots;
    w->container = g_freeList;
    g_freeList = w;
}

void Widget_FlushFreed() {
    while (g_freeList) {
        // Read before the free, since the link is inside the record being released.
        Widget* next = g_freeList->container;
        std::free(g_freeList);
        g_freeList = next;
    }
}

int Widget_PendingFreeCount() {
    int n = 0;
    for (Widget* w = g_freeList; w; w = w->container)
        ++n;
    return n;
}
