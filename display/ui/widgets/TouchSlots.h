// Slots shared by the kinds that own one TouchTag named `touch`: the tag is
// registered at start, sampled before the children update and released at
// the end; a tap goes to the owner's `onTap` property.
#pragma once

#include "Touch.h"
#include "Widget.h"

template <typename Kind> struct TouchSlots {
    static Kind* Of(Widget* w) { return reinterpret_cast<Kind*>(w); }
    static void Start(Widget* w) {
        Widget_DefaultStart(w);
        TouchTag_Register(&Of(w)->touch);
    }
    static void Update(Widget* w) {
        TouchTag_Update(&Of(w)->touch);
        Widget_DefaultUpdate(w);
    }
    static void End(Widget* w) {
        TouchTag_Unregister(&Of(w)->touch);
        Widget_DefaultEnd(w);
    }
    // The tag's owner is the widget record itself.
    static void ForwardTap(void* kind) {
        Kind* k = static_cast<Kind*>(kind);
        k->onTap(k->base.owner);
    }
};
