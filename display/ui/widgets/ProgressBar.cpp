/*
 * Shows a value as part of a range with the co-processor's progress command. Render asks the owner
 * for both numbers, limits them to what the command can carry and sends the colours before the
 * bar.
 */
#include "ProgressBar.h"

#include "CoCmd.h"
#include "DlState.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

int Hundred(void*) {
    return 100;
}

// The command carries 16-bit values: a negative or oversized property would
// wrap into a bar that is full when it should be empty.
uint16_t Clamp(int v, int low, int high) {
    return static_cast<uint16_t>(v < low ? low : (v > high ? high : v));
}

void Render(Widget* w) {
    ProgressBar* bar = reinterpret_cast<ProgressBar*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(bar->theme(owner));
    // The range is limited first because it then caps the value: 150 of 100 becomes 100 of 100, -5
    // becomes 0, and a range of 70000 becomes 65535. A negative range becomes 0 and forces the
    // value to 0.
    uint16_t range = Clamp(bar->range(owner), 0, 0xFFFF);
    uint16_t value = Clamp(bar->value(owner), 0, range);
    Dl_ColorA(255);
    // The background colour paints the track, the current drawing colour the filled part.
    CoCmd_BgColor(theme->raisedFace);
    Dl_ColorRgb(theme->primary);
    CoCmd_Progress(w->x, w->y, w->width, w->height, 0, value, range);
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

void ProgressBar_Init(ProgressBar* bar) {
    Widget_Init(&bar->base);
    bar->base.kind = kKindProgressBar;
    bar->base.slots = &kSlots;
    bar->base.localWidth = 180;
    bar->base.localHeight = 24;
    bar->theme = prop::CurrentTheme;
    bar->value = prop::Zero;
    bar->range = Hundred;
}
