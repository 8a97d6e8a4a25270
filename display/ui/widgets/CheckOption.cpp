/*
 * Draws a sunken box, a filled mark inside it when selected, and a caption to its right. Theme,
 * font, caption and selection are fetched from the owner at every render; a tap does not change
 * the selection here. Start, update and end go through TouchSlots, and the touch tag is emitted
 * before the drawing it covers.
 */
#include "CheckOption.h"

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

// The cast requires the Widget to sit at the very start of CheckOption.
CheckOption* Of(void* w) {
    return static_cast<CheckOption*>(w);
}

const char* DefaultCaption(void*) {
    return "Option";
}

void Render(Widget* w) {
    CheckOption* option = Of(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(option->theme(owner));
    Dl_ColorA(255);
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&option->touch)));
    Draw_SunkenPanel(theme->secondary, w->x, w->y, w->width, w->height, 3);
    if (option->selected(owner)) {
        // The width sets the inset on both axes: the default 20 by 20 box gets an inset of 5 and a
        // 10 by 10 mark. Coordinates are then scaled by 16, so 5 becomes 80.
        int16_t inset = static_cast<int16_t>(w->width / 4);
        Draw_RoundRect16((w->x + inset) * 16, (w->y + inset) * 16, (w->width - 2 * inset) * 16,
                         (w->height - 2 * inset) * 16, 16, 0xFF000000u | theme->primary);
    }
    Dl_ColorRgb(theme->text);
    CoCmd_Text(static_cast<int16_t>(w->x + w->width + 6),
               static_cast<int16_t>(w->y + w->height / 2),
               static_cast<int16_t>(Font_BindHandle(option->font(owner) & 0xFF)), OPT_CENTERY,
               option->caption(owner));
    // Replaces the option's tag after the caption, so children drawn next do not carry it.
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<CheckOption>::Start,
                            Widget_DefaultEnable,
                            TouchSlots<CheckOption>::Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            TouchSlots<CheckOption>::End};

} // namespace

void CheckOption_Init(CheckOption* option) {
    Widget_Init(&option->base);
    option->base.kind = kKindCheckOption;
    option->base.slots = &kSlots;
    option->base.localWidth = 20;
    option->base.localHeight = 20;
    option->theme = prop::CurrentTheme;
    option->font = prop::Font27;
    option->caption = DefaultCaption;
    option->selected = prop::Zero;
    option->onTap = prop::Nothing;
    TouchTag_Init(&option->touch, option);
    option->touch.onTap = TouchSlots<CheckOption>::ForwardTap;
}
