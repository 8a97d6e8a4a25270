/*
 * A touchable face with a picture on it. Update refreshes the touch state first and places the
 * picture by it; Render then draws the panel raised or sunken from the same state and leaves the
 * picture to the default render. The Image is part of the record and is attached as a child, so
 * ImageButton_End work detaches it.
 */
#include "ImageButton.h"

#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"
#include "TouchSlots.h"

namespace {

ImageButton* Of(void* w) {
    return static_cast<ImageButton*>(w);
}

void Update(Widget* w) {
    ImageButton* button = Of(w);
    TouchTag_Update(&button->touch);
    // A pressed face shows the picture one pixel down and right, as sunk.
    int16_t shift = TouchTag_IsPressedInside(&button->touch) ? 1 : 0;
    // The picture keeps the full size of the face and is moved, not shrunk. Placing it at every
    // update also makes it follow the button when that moves.
    Widget_MoveTo(&button->image.base, static_cast<int16_t>(w->x + shift),
                  static_cast<int16_t>(w->y + shift), w->width, w->height);
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    ImageButton* button = Of(w);
    const Theme* theme = Theme_OrCurrent(button->theme(w->owner));
    // The tag stays in force through the default render, so a touch on the picture counts as a
    // touch on the button. Setting it back to 255 must come last.
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&button->touch)));
    Draw_ColorPanel(0xFF000000u | theme->raisedFace, w->x, w->y, w->width, w->height, 4,
                    TouchTag_IsPressedInside(&button->touch));
    Widget_DefaultRender(w);
    Gfx_EmitDl(dl::Tag(255));
}

// The picture lives inside the record: detached, never freed.
void End(Widget* w) {
    TouchTag_Unregister(&Of(w)->touch);
    Widget_DefaultEnd(w);
    Widget_Detach(&Of(w)->image.base);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            TouchSlots<ImageButton>::Start,
                            Widget_DefaultEnable,
                            Update,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            End};

} // namespace

void ImageButton_Init(ImageButton* button) {
    Widget_Init(&button->base);
    button->base.kind = kKindImageButton;
    button->base.slots = &kSlots;
    button->base.localWidth = 64;
    button->base.localHeight = 64;
    button->theme = prop::CurrentTheme;
    button->onTap = prop::Nothing;
    TouchTag_Init(&button->touch, button);
    // Set after TouchTag_Init, which prepares the tag and could otherwise replace the handler.
    button->touch.onTap = TouchSlots<ImageButton>::ForwardTap;
    Image_Init(&button->image);
    button->image.alignment = 1 | 1 << 2; // centred both ways
    // Image_Init turns on both size bits; left on, the picture's render would change its local
    // size, while Update wants it over the whole face.
    button->image.autoSize = 0;
    button->image.base.flags |= kWidgetActive;
    // The image's colour and bitmap callbacks therefore receive the ImageButton, not the button's
    // own owner.
    button->image.base.owner = button;
    Widget_AttachFirst(&button->image.base, &button->base);
}
