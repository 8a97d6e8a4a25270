/*
 * Draws a caption and makes the whole widget rectangle answer to touch. The slot table takes
 * start, update and end from TouchSlots and adds the Render here, which reads the tag value and
 * the pressed state from the TouchTag in the record. Theme, font and caption are asked from the
 * owner on every render, so a changed property shows without a call to the button.
 */
#include "LabelButton.h"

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

LabelButton* Of(void* w) {
    return static_cast<LabelButton*>(w);
}

const char* DefaultCaption(void*) {
    return "Label Button";
}

void Render(Widget* w) {
    LabelButton* button = Of(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(button->theme(owner));
    // Set before any drawing, so that rectangle and caption both carry the button's touch tag.
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&button->touch)));
    // Glyphs alone would leave the gaps between letters untouchable.
    Dl_Save();
    // With colour writes off the rectangle stays invisible yet still marks its pixels with the
    // tag; the save and restore around it keep the mask from hiding the caption too.
    Gfx_EmitDl(dl::ColorMask(0, 0, 0, 0));
    Draw_FillRect(w->x, w->y, w->width, w->height);
    Dl_Restore();
    Dl_ColorA(255);
    Dl_ColorRgb(TouchTag_IsPressedInside(&button->touch) ? theme->primary : theme->text);
    CoCmd_Text(static_cast<int16_t>(w->x + w->width / 2),
               static_cast<int16_t>(w->y + w->height / 2),
               static_cast<int16_t>(Font_BindHandle(button->font(owner) & 0xFF)),
               OPT_CENTERX | OPT_CENTERY, button->caption(owner));
    // Tag 255 ends the button's area, so children drawn next do not answer as the button.
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<LabelButton>::Start,
                            Widget_DefaultEnable,
                            TouchSlots<LabelButton>::Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            TouchSlots<LabelButton>::End};

} // namespace

void LabelButton_Init(LabelButton* button) {
    Widget_Init(&button->base);
    button->base.kind = kKindLabelButton;
    button->base.slots = &kSlots;
    button->base.localWidth = 120;
    button->base.localHeight = 36;
    button->theme = prop::CurrentTheme;
    button->font = prop::Font27;
    button->caption = DefaultCaption;
    button->onTap = prop::Nothing;
    TouchTag_Init(&button->touch, button);
    button->touch.onTap = TouchSlots<LabelButton>::ForwardTap;
}
