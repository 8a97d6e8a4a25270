// A look of a widget family: the kinds of one family share a record and its
// drawing, and each kind is a row of its family's table of looks with what
// the kind sets on its base record.
#pragma once

#include <cstdint>

#include "Widget.h"

struct KindLook {
    uint32_t kind;
    const WidgetSlots* slots;
    int16_t localX, localY, localWidth, localHeight;
};

// Widget_Init, then the look's kind id, slot table and default rectangle.
inline void KindLook_Init(Widget* w, const KindLook& look) {
    Widget_Init(w);
    w->kind = look.kind;
    w->slots = look.slots;
    w->localX = look.localX;
    w->localY = look.localY;
    w->localWidth = look.localWidth;
    w->localHeight = look.localHeight;
}
