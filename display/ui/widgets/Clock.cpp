/*
 * Draws an analogue clock with the co-processor. Clock_Init fills the record with defaults and
 * hooks Render into the slot table; an owner can then replace the callbacks. Render asks them for
 * the theme and the four time parts on every pass, so the widget itself stores no time.
 */
#include "Clock.h"

#include "CoCmd.h"
#include "DlState.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

void Render(Widget* w) {
    Clock* clock = reinterpret_cast<Clock*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(clock->theme(owner));
    int side = w->width < w->height ? w->width : w->height;
    Dl_ColorA(255);
    CoCmd_BgColor(theme->raisedFace);
    Dl_ColorRgb(theme->text);
    // The smaller side sets the radius, so the face stays round and inside its box: 100 by 80
    // gives radius 40 around the point 50, 40 from the corner.
    CoCmd_Clock(
        static_cast<int16_t>(w->x + w->width / 2), static_cast<int16_t>(w->y + w->height / 2),
        static_cast<int16_t>(side / 2), 0, static_cast<uint16_t>(clock->hours(owner)),
        static_cast<uint16_t>(clock->minutes(owner)), static_cast<uint16_t>(clock->seconds(owner)),
        static_cast<uint16_t>(clock->milliseconds(owner)));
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

void Clock_Init(Clock* clock) {
    Widget_Init(&clock->base);
    clock->base.kind = kKindClock;
    clock->base.slots = &kSlots;
    clock->base.localWidth = 80;
    clock->base.localHeight = 80;
    clock->theme = prop::CurrentTheme;
    clock->hours = prop::Zero;
    clock->minutes = prop::Zero;
    clock->seconds = prop::Zero;
    clock->milliseconds = prop::Zero;
}
