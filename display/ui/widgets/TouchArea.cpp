/*
 * Draws whatever the owner's content callback emits under a touch tag, and forwards press, release
 * and tap to the owner. The tag is registered in Start, sampled in Update and released in End, so
 * touches are followed only between those two ends.
 */
#include "TouchArea.h"

#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

TouchArea* Of(void* w) {
    return static_cast<TouchArea*>(w);
}

void ForwardPress(void* w) {
    Of(w)->onPress(Of(w)->base.owner);
}
void ForwardRelease(void* w) {
    Of(w)->onRelease(Of(w)->base.owner);
}
void ForwardTap(void* w) {
    Of(w)->onTap(Of(w)->base.owner);
}

void Start(Widget* w) {
    Widget_DefaultStart(w);
    TouchTag_Register(&Of(w)->touch);
}

void Update(Widget* w) {
    TouchTag_Update(&Of(w)->touch);
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&Of(w)->touch)));
    // What the callback draws carries the area's tag; the tag goes back to 255 before the default
    // render, so what is drawn there does not inherit it.
    Of(w)->content(w->owner);
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

void End(Widget* w) {
    TouchTag_Unregister(&Of(w)->touch);
    Widget_DefaultEnd(w);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Start, Widget_DefaultEnable, Update, Render, Widget_DefaultIdle,
    Widget_DefaultDisable,    End};

} // namespace

void TouchArea_Init(TouchArea* area) {
    Widget_Init(&area->base);
    area->base.kind = kKindTouchArea;
    area->base.slots = &kSlots;
    area->base.localWidth = 400;
    area->base.localHeight = 300;
    area->content = prop::Nothing;
    area->onRelease = prop::Nothing;
    area->onPress = prop::Nothing;
    area->onTap = prop::Nothing;
    // The area is the tag's context, so the forwarders can cast it back.
    TouchTag_Init(&area->touch, area);
    area->touch.onPress = ForwardPress;
    area->touch.onRelease = ForwardRelease;
    area->touch.onTap = ForwardTap;
}
