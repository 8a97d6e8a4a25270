/*
 * Draws a co-processor scroll bar from values that the owner supplies at each render, and passes
 * press and release on to the owner. The shared touch slots register, sample and release its tag.
 * The bar does not move its own value: the owner has to do that in answer to the callbacks.
 */
#include "ScrollBar.h"

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"
#include "TouchSlots.h"

namespace {

ScrollBar* Of(void* w) {
    return static_cast<ScrollBar*>(w);
}

int Hundred(void*) {
    return 100;
}
int Twenty(void*) {
    return 20;
}

// The result is 16 bits wide, so both limits must lie within 0 to 65535.
uint16_t Clamp(int v, int low, int high) {
    return static_cast<uint16_t>(v < low ? low : (v > high ? high : v));
}

void ForwardPress(void* w) {
    Of(w)->onPress(Of(w)->base.owner);
}
void ForwardRelease(void* w) {
    Of(w)->onRelease(Of(w)->base.owner);
}

void Render(Widget* w) {
    ScrollBar* bar = Of(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(bar->theme(owner));
    // The range is limited first because it bounds value and size below: with a range of 100, a
    // value of 130 is drawn as 100, and a negative range turns all three into 0.
    uint16_t range = Clamp(bar->range(owner), 0, 0xFFFF);
    Dl_ColorA(255);
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&bar->touch)));
    CoCmd_FgColor(theme->primary);
    CoCmd_BgColor(theme->secondary);
    CoCmd_Scrollbar(w->x, w->y, w->width, w->height, 0, Clamp(bar->value(owner), 0, range),
                    Clamp(bar->size(owner), 0, range), range);
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<ScrollBar>::Start,
                            Widget_DefaultEnable,
                            TouchSlots<ScrollBar>::Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            TouchSlots<ScrollBar>::End};

} // namespace

void ScrollBar_Init(ScrollBar* bar) {
    Widget_Init(&bar->base);
    bar->base.kind = kKindScrollBar;
    bar->base.slots = &kSlots;
    bar->base.localWidth = 180;
    bar->base.localHeight = 24;
    bar->theme = prop::CurrentTheme;
    bar->value = prop::Zero;
    bar->size = Twenty;
    bar->range = Hundred;
    bar->onPress = prop::Nothing;
    bar->onRelease = prop::Nothing;
    // The tag's context is the bar itself, which the two forwarders cast back to reach the owner.
    TouchTag_Init(&bar->touch, bar);
    bar->touch.onPress = ForwardPress;
    bar->touch.onRelease = ForwardRelease;
}
