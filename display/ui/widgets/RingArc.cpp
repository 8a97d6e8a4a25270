/*
 * Draws an arc as a strip of short straight lines whose end points RingArc_Point places on a
 * circle. Render limits the sweep to one turn, picks the number of lines from it and draws no arc
 * for a sweep or thickness of 0 or less; the children are drawn either way.
 */
#include "RingArc.h"

#include <cmath>

#include "DlState.h"
#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

// Whole division makes this 910, slightly under 5 degrees, so a full turn takes 73 lines, not 72.
constexpr int32_t kSegment = kRingFullTurn / 72; // 5 degrees per line of the strip

int32_t FromTop(void*) {
    return -kRingFullTurn / 4;
}
int32_t WholeTurn(void*) {
    return kRingFullTurn;
}
int Ten(void*) {
    return 10;
}

void Render(Widget* w) {
    RingArc* arc = reinterpret_cast<RingArc*>(w);
    void* owner = w->owner;
    int32_t sweep = arc->sweep(owner);
    if (sweep > kRingFullTurn) sweep = kRingFullTurn;
    int thickness = arc->thickness(owner);
    // A sweep above 0 also gives at least one segment, so the division in the loop is defined.
    if (sweep > 0 && thickness > 0) {
        int32_t start = arc->start(owner);
        int32_t segments = (sweep + kSegment - 1) / kSegment;
        Dl_ColorArgb(arc->colour(owner));
        // LINE_WIDTH counts half the stroke, in 1/16 pixel.
        Gfx_EmitDl(dl::LineWidth(static_cast<uint32_t>(thickness * 8)));
        Gfx_EmitDl(dl::Begin(dl::LINE_STRIP));
        Dl_VertexFormat(4);
        for (int32_t i = 0; i <= segments; ++i) {
            int32_t x16, y16;
            // Multiplying before dividing puts the last point exactly at start plus sweep,
            // whatever the rounding in between.
            RingArc_Point(w, thickness, start + static_cast<int32_t>(int64_t(sweep) * i / segments),
                          &x16, &y16);
            Gfx_EmitDl(dl::Vertex2f(x16, y16));
        }
        Gfx_EmitDl(dl::End());
    }
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Widget_DefaultStart,
                            Widget_DefaultEnable,
                            Widget_DefaultUpdate,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            Widget_DefaultEnd};

} // namespace

void RingArc_Point(const Widget* w, int thickness, int32_t angle, int32_t* x16, int32_t* y16) {
    // A 100 by 80 widget with thickness 10 gives a centre line radius of (80 - 10) * 8 = 560, or
    // 35 pixels; a stroke as thick as the side or thicker shrinks to a dot at the centre.
    int side = w->width < w->height ? w->width : w->height;
    // The stroke stays inside the widget.
    double r = side > thickness ? (side - thickness) * 8.0 : 0.0;
    // No sign change is needed for clockwise angles, because y grows downwards on the screen.
    double a = angle * (2 * M_PI / kRingFullTurn);
    *x16 = static_cast<int32_t>(std::lround((w->x * 2 + w->width) * 8.0 + std::cos(a) * r));
    *y16 = static_cast<int32_t>(std::lround((w->y * 2 + w->height) * 8.0 + std::sin(a) * r));
}

void RingArc_Init(RingArc* arc) {
    Widget_Init(&arc->base);
    arc->base.kind = kKindRingArc;
    arc->base.slots = &kSlots;
    arc->base.localWidth = 100;
    arc->base.localHeight = 100;
    arc->start = FromTop;
    arc->sweep = WholeTurn;
    arc->thickness = Ten;
    arc->colour = prop::OpaqueWhite;
}
