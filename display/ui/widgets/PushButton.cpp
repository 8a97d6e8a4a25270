/*
 * Draws the co-processor's button and passes press, release and tap on to the owner. Render takes
 * its look from the callbacks and from the state of the TouchTag in the record. The tag in turn
 * calls forwarders, which receive the button and hand its owner to the matching callback.
 */
#include "PushButton.h"

#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"
#include "TouchSlots.h"

namespace {

PushButton* Of(void* w) {
    return static_cast<PushButton*>(w);
}

const char* DefaultText(void*) {
    return "Button";
}

// Owner and callback are read when the press comes, so both may be set or changed after
// PushButton_Init.
void ForwardPress(void* w) {
    Of(w)->onPress(Of(w)->base.owner);
}
void ForwardRelease(void* w) {
    Of(w)->onRelease(Of(w)->base.owner);
}
void Render(Widget* w) {
    PushButton* button = Of(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(button->theme(owner));
    Dl_ColorA(255);
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&button->touch)));
    // The foreground colour paints the button's face and the drawing colour its text; `primary`
    // picks the face and is on by default.
    CoCmd_FgColor(button->primary(owner) ? theme->primary : theme->secondary);
    Dl_ColorRgb(theme->controlText);
    // Without an option the co-processor draws a raised button; flat drops that effect, so the
    // button looks pushed in.
    uint16_t options = TouchTag_IsPressedInside(&button->touch) ? OPT_FLAT : 0;
    CoCmd_Button(w->x, w->y, w->width, w->height,
                 static_cast<int16_t>(Font_BindHandle(button->font(owner) & 0xFF)), options,
                 button->text(owner));
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<PushButton>::Start,
                            Widget_DefaultEnable,
                            TouchSlots<PushButton>::Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            TouchSlots<PushButton>::End};

} // namespace

void PushButton_Init(PushButton* button) {
    Widget_Init(&button->base);
    button->base.kind = kKindPushButton;
    button->base.slots = &kSlots;
    button->base.localWidth = 120;
    button->base.localHeight = 36;
    button->theme = prop::CurrentTheme;
    button->font = prop::Font27;
    button->text = DefaultText;
    button->onPress = prop::Nothing;
    button->primary = prop::One;
    button->onRelease = prop::Nothing;
    button->onTap = prop::Nothing;
    // The button is handed over as the argument the forwarders get back, which is why they can
    // cast it to PushButton.
    TouchTag_Init(&button->touch, button);
    button->touch.onPress = ForwardPress;
    button->touch.onRelease = ForwardRelease;
    button->touch.onTap = TouchSlots<PushButton>::ForwardTap;
}
