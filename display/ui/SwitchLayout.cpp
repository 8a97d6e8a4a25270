/*
 * Keeps track of the child on show and the one waiting. A dirty layout looks for an active child
 * other than the current one and either shows it at once or parks it as pending for the next
 * update. Showing a child deactivates the previous one, which dirties the layout again; the pass
 * after that finds no candidate and only refreshes the current rectangle.
 */
#include "SwitchLayout.h"

#include "FrameLoop.h"
#include "KindIds.h"

namespace {

void Show(SwitchLayout* S, Widget* child) {
    Widget* w = &S->base;
    Widget* previous = S->current;
    S->current = child;
    Widget_SetGlobalRect(child, w->x, w->y, w->width, w->height);
    if (previous && previous != child && previous->parent == w) Widget_SetActive(previous, false);
    // Changing the local size marks this layout's parent dirty, so the new size takes effect when
    // that parent lays out.
    if (S->fitToChild) {
        Widget_SetLocalWidth(w, child->localWidth);
        Widget_SetLocalHeight(w, child->localHeight);
    }
}

void Update(Widget* w) {
    SwitchLayout* S = reinterpret_cast<SwitchLayout*>(w);
    // Forgets a child that was detached or deactivated since the last pass. The test reads the
    // child's record, so that memory must still exist.
    if (S->current && (S->current->parent != w || !Widget_Has(S->current, kWidgetActive)))
        S->current = nullptr;
    if (S->pending && (S->pending->parent != w || !Widget_Has(S->pending, kWidgetActive)))
        S->pending = nullptr;

    // This branch leaves the dirty flag alone, so a layout change is handled by the following
    // update.
    if (S->pending) {
        Widget* child = S->pending;
        S->pending = nullptr;
        Show(S, child);
    } else if (Widget_Has(w, kWidgetLayoutDirty)) {
        w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
        Widget* candidate = nullptr;
        // With several candidates, the first in child order wins.
        for (Widget* c = w->firstChild; c; c = c->next) {
            if (c != S->current && Widget_Has(c, kWidgetActive)) {
                candidate = c;
                break;
            }
        }
        if (candidate && S->showBusy) {
            FrameLoop_RequestBusy();
            S->pending = candidate;
            // Without this flag Widget_DefaultRender skips the candidate until Show places it.
            candidate->flags &= static_cast<uint8_t>(~kWidgetPositioned);
        } else if (candidate) {
            Show(S, candidate);
        } else if (S->current) {
            Widget_SetGlobalRect(S->current, w->x, w->y, w->width, w->height);
        }
    }
    Widget_ForEachFirstToLast(w, [](Widget* c) {
        if (Widget_Has(c, kWidgetActive)) Widget_Update(c);
    });
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Update,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void SwitchLayout_Init(SwitchLayout* layout) {
    Widget_Init(&layout->base);
    layout->base.kind = kKindSwitchLayout;
    layout->base.slots = &kSlots;
    layout->base.localWidth = 50;
    layout->base.localHeight = 50;
    layout->showBusy = 1;
    layout->fitToChild = 0;
    layout->current = nullptr;
    layout->pending = nullptr;
}
