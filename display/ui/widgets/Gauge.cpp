/*
 * Draws a co-processor gauge and keeps its box square. Update trims the longer local side before
 * the default update runs, and Render then draws the dial from the widget's placed size. The
 * reading, range, divisions, opacity and theme come from callbacks at each render.
 */
#include "Gauge.h"

#include "CoCmd.h"
#include "DlState.h"
#include "KindIds.h"
#include "LinearLayout.h"
#include "Properties.h"

namespace {

int Opaque(void*) {
    return 255;
}
int Hundred(void*) {
    return 100;
}
int Sixteen(void*) {
    return 16;
}

void Update(Widget* w) {
    Gauge* gauge = reinterpret_cast<Gauge*>(w);
    // A side shrinks to match the other and never grows: 200 by 100 becomes 100 by 100 if the
    // width may change, and stays as it is if just the height may.
    if ((gauge->autoSize & kAutoSizeHeight) && w->localHeight > w->localWidth) {
        Widget_SetLocalHeight(w, w->localWidth);
    } else if ((gauge->autoSize & kAutoSizeWidth) && w->localWidth > w->localHeight) {
        Widget_SetLocalWidth(w, w->localHeight);
    }
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    Gauge* gauge = reinterpret_cast<Gauge*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(gauge->theme(owner));
    int side = w->width < w->height ? w->width : w->height;
    // Alpha and the two colours are set first because the gauge command draws with the state in
    // force. Alpha is cut to 8 bits, so 256 would turn into 0.
    Dl_ColorA(static_cast<uint8_t>(gauge->alpha(owner)));
    CoCmd_BgColor(theme->raisedFace);
    Dl_ColorRgb(theme->text);
    // The dial figures are cut to 16 bits without a check: a value of -1 would reach the chip as
    // 65535.
    CoCmd_Gauge(
        static_cast<int16_t>(w->x + w->width / 2), static_cast<int16_t>(w->y + w->height / 2),
        static_cast<int16_t>(side / 2), 0, static_cast<uint16_t>(gauge->major(owner)),
        static_cast<uint16_t>(gauge->minor(owner)), static_cast<uint16_t>(gauge->value(owner)),
        static_cast<uint16_t>(gauge->range(owner)));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart,   Widget_DefaultEnable, Update, Render,
    Widget_DefaultIdle,       Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void Gauge_Init(Gauge* gauge) {
    Widget_Init(&gauge->base);
    gauge->base.kind = kKindGauge;
    gauge->base.slots = &kSlots;
    gauge->base.localWidth = 144;
    gauge->base.localHeight = 144;
    gauge->theme = prop::CurrentTheme;
    gauge->alpha = Opaque;
    gauge->value = prop::Zero;
    gauge->range = Hundred;
    gauge->major = prop::Four;
    gauge->minor = Sixteen;
    gauge->autoSize = kAutoSizeWidth | kAutoSizeHeight;
}
