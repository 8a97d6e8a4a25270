// Dot, RaisedDot and SunkenDot: one record (DotRecord.h), one drawing.

#include "Dot.h"
#include "Draw.h"
#include "KindIds.h"
#include "KindLook.h"
#include "Properties.h"
#include "RaisedDot.h"
#include "RenderSlots.h"
#include "SunkenDot.h"

namespace {

using DrawDot = void (*)(uint32_t argb, int16_t x, int16_t y, int16_t radius);

// The drawing function is a template argument, so each kind gets its own Render and slot table,
// and nothing has to test the kind while drawing. The cast needs the widget to stay first in
// DotRecord.
template <DrawDot draw> void Render(Widget* w) {
    DotRecord* dot = reinterpret_cast<DotRecord*>(w);
    const int16_t smaller = w->width < w->height ? w->width : w->height;
    draw(dot->colour(w->owner), static_cast<int16_t>(w->x + w->width / 2),
         static_cast<int16_t>(w->y + w->height / 2), static_cast<int16_t>(smaller / 2));
    Widget_DefaultRender(w);
}

// These values index kLooks, so both must keep the same order; swapping two rows would give a dot
// another kind's id and bevel.
enum Look { kFlat, kRaised, kSunken };
const KindLook kLooks[] = {
    {kKindDot, &kRenderSlots<Render<Draw_Dot>>, 0, 0, 400, 300},
    {kKindRaisedDot, &kRenderSlots<Render<Draw_RaisedDot>>, 0, 0, 400, 300},
    {kKindSunkenDot, &kRenderSlots<Render<Draw_SunkenDot>>, 0, 0, 400, 300},
};

void Init(DotRecord* dot, Look look) {
    KindLook_Init(&dot->base, kLooks[look]);
    dot->colour = prop::NearWhite;
}

} // namespace

void Dot_Init(Dot* box) {
    Init(box, kFlat);
}

void RaisedDot_Init(RaisedDot* box) {
    Init(box, kRaised);
}

void SunkenDot_Init(SunkenDot* box) {
    Init(box, kSunken);
}
