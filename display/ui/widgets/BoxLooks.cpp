// RaisedBox and SunkenBox: one record (BoxRecord.h), one drawing.

#include "Draw.h"
#include "KindIds.h"
#include "KindLook.h"
#include "Properties.h"
#include "RaisedBox.h"
#include "RenderSlots.h"
#include "SunkenBox.h"

namespace {

using DrawPanel = void (*)(uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h,
                           int16_t radius);

int Radius36(void*) {
    return 36;
}

// The panel routine is a template argument, so both kinds share this body. Colour and radius are
// asked of the owner at each draw, and children are drawn afterwards, over the panel.
template <DrawPanel draw> void Render(Widget* w) {
    BoxRecord* box = reinterpret_cast<BoxRecord*>(w);
    void* owner = w->owner;
    draw(box->colour(owner), w->x, w->y, w->width, w->height,
         static_cast<int16_t>(box->radius(owner)));
    Widget_DefaultRender(w);
}

// These values index kLooks, so both lists must keep the same order.
enum Look { kRaised, kSunken };
const KindLook kLooks[] = {
    {kKindRaisedBox, &kRenderSlots<Render<Draw_RaisedPanel>>, 0, 0, 400, 300},
    {kKindSunkenBox, &kRenderSlots<Render<Draw_SunkenPanel>>, 107, 64, 400, 300},
};

void Init(BoxRecord* box, Look look) {
    KindLook_Init(&box->base, kLooks[look]);
    // Both properties need a function, because Render calls them without a null check.
    box->radius = Radius36;
    box->colour = prop::NearWhite;
}

} // namespace

void RaisedBox_Init(RaisedBox* box) {
    Init(box, kRaised);
}

void SunkenBox_Init(SunkenBox* box) {
    Init(box, kSunken);
}
