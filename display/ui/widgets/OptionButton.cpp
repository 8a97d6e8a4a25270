/*
 * Draws a round mark with a caption to its right and passes taps on. The record holds no selection
 * of its own: Render asks the owner's `selected` callback each time, so a tap changes the mark
 * once the owner answers differently. Touch handling runs through TouchSlots and the TouchTag in
 * the record, whose value tags what Render draws.
 */
#include "OptionButton.h"

#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"
#include "TouchSlots.h"

namespace {

OptionButton* Of(void* w) {
    return static_cast<OptionButton*>(w);
}

const char* DefaultCaption(void*) {
    return "Option";
}

void Render(Widget* w) {
    OptionButton* option = Of(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(option->theme(owner));
    Dl_ColorA(255);
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&option->touch)));
    int16_t cx = static_cast<int16_t>(w->x + w->width / 2),
            cy = static_cast<int16_t>(w->y + w->height / 2);
    // The smaller side sets the radius, so the mark stays round and within the rectangle: 20 by 20
    // gives a radius of 10 and an inner dot of 5, and 40 by 20 gives the same.
    int16_t r = static_cast<int16_t>((w->width < w->height ? w->width : w->height) / 2);
    Draw_SunkenDot(0xFF000000u | theme->secondary, cx, cy, r);
    if (option->selected(owner))
        Draw_Dot(0xFF000000u | theme->primary, cx, cy, static_cast<int16_t>(r / 2));
    Dl_ColorRgb(theme->text);
    // The caption starts 6 pixels past the right edge, outside the widget's own rectangle: with x
    // 10 and width 20 it begins at 36. Whoever places the widget must leave room for it.
    CoCmd_Text(static_cast<int16_t>(w->x + w->width + 6),
               static_cast<int16_t>(w->y + w->height / 2),
               static_cast<int16_t>(Font_BindHandle(option->font(owner) & 0xFF)), OPT_CENTERY,
               option->caption(owner));
    // Without this the children drawn next would carry the option's tag.
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<OptionButton>::Start,
                            Widget_DefaultEnable,
                            TouchSlots<OptionButton>::Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            TouchSlots<OptionButton>::End};

} // namespace

void OptionButton_Init(OptionButton* option) {
    Widget_Init(&option->base);
    option->base.kind = kKindOptionButton;
    option->base.slots = &kSlots;
    option->base.localWidth = 20;
    option->base.localHeight = 20;
    option->theme = prop::CurrentTheme;
    option->font = prop::Font27;
    option->caption = DefaultCaption;
    option->selected = prop::Zero;
    option->onTap = prop::Nothing;
    TouchTag_Init(&option->touch, option);
    option->touch.onTap = TouchSlots<OptionButton>::ForwardTap;
}
