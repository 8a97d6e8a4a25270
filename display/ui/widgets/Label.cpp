/*
 * Draws one piece of text at a spot chosen by two alignment callbacks. Label_Init fills the record
 * with defaults and hooks in the slot table; an update may take the height from the font, and a
 * render asks the owner for font, colour and text before sending a single text command.
 */
#include "Label.h"

#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"
#include "FontHeights.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

const char* DefaultText(void*) {
    return "Label";
}

// The cast holds because `base` is the first member of Label, so widget and record share one
// address.
Label* Of(Widget* w) {
    return reinterpret_cast<Label*>(w);
}

void Update(Widget* w) {
    Label* label = Of(w);
    if (label->flags & kLabelHeightFromFont) {
        Widget_SetLocalHeight(w, static_cast<int16_t>(FontHeight(label->font(w->owner))));
    }
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    Label* label = Of(w);
    void* owner = w->owner;
    int font = label->font(owner);
    Dl_ColorA(255);
    Dl_ColorRgb(Theme_OrCurrent(label->theme(owner))->text);

    int h = label->horizontalAlignment(owner), v = label->verticalAlignment(owner);
    int x = w->x, y = w->y;
    uint16_t options = 0;
    // With x 10 and width 120 the anchor is 10 for left, 130 for right and 70 for centre.
    if (h == 2) {
        x += w->width;
        options |= OPT_RIGHTX;
    } else if (h != 0) {
        x += w->width / 2;
        options |= OPT_CENTERX;
    }
    // Bottom uses no option flag: the top is moved down until the font's height just fits, so with
    // y 20, height 36 and font height 20 the text starts at 36.
    if (v == 1) {
        y += w->height / 2;
        options |= OPT_CENTERY;
    } else if (v != 0) {
        y += w->height - FontHeight(font);
    }
    CoCmd_Text(static_cast<int16_t>(x), static_cast<int16_t>(y),
               static_cast<int16_t>(Font_BindHandle(font & 0xFF)), options, label->text(owner));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart,   Widget_DefaultEnable, Update, Render,
    Widget_DefaultIdle,       Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void Label_Init(Label* label) {
    Widget_Init(&label->base);
    label->base.kind = kKindLabel;
    label->base.slots = &kSlots;
    label->base.localWidth = 120;
    label->base.localHeight = 36;
    label->flags = kLabelHeightFromFont;
    label->theme = prop::CurrentTheme;
    label->font = prop::Font27;
    label->text = DefaultText;
    label->horizontalAlignment = prop::Zero;
    label->verticalAlignment = prop::Zero;
}
