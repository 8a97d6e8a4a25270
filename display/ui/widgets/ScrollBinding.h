// Binds a kind's kinetic scroller (`scroll`) to its scroll layout (`view`).
// The scroller counts the finger's travel; the content follows the finger,
// so the layout scrolls the opposite way.
#pragma once

#include <cstdint>

#include "KineticScroll.h"

template <typename Kind> struct ScrollBinding {
    static Kind* Of(void* p) { return static_cast<Kind*>(p); }
    static int HasXRange(void* p) { return Of(p)->view.maxScrollX > Of(p)->view.minScrollX; }
    static int HasYRange(void* p) { return Of(p)->view.maxScrollY > Of(p)->view.minScrollY; }
    static int MinX(void* p) { return -Of(p)->view.maxScrollX; }
    static int MaxX(void* p) { return -Of(p)->view.minScrollX; }
    static int MinY(void* p) { return -Of(p)->view.maxScrollY; }
    static int MaxY(void* p) { return -Of(p)->view.minScrollY; }
    static void FollowScroll(void* p) {
        Of(p)->view.scrollX = static_cast<int16_t>(-Of(p)->scroll.scrollX);
        Of(p)->view.scrollY = static_cast<int16_t>(-Of(p)->scroll.scrollY);
    }

    // Initialises the scroller with the kind as its context.
    static void Bind(Kind* kind) {
        KineticScroll_Init(&kind->scroll, kind);
        kind->scroll.horizontalEnabled = HasXRange;
        kind->scroll.verticalEnabled = HasYRange;
        kind->scroll.minScrollX = MinX;
        kind->scroll.maxScrollX = MaxX;
        kind->scroll.minScrollY = MinY;
        kind->scroll.maxScrollY = MaxY;
        kind->scroll.onChange = FollowScroll;
    }
};
