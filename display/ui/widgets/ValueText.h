// What the value displays (IntDisplay, NumberDisplay) share: their set-up
// and their text, right-aligned to the widget's right edge, centred on its
// height, opaque in the theme's text colour.
#pragma once

#include <cstdint>

#include "Properties.h"
#include "Theme.h"
#include "Widget.h"

void ValueText_Draw(const Widget* w, const Theme* theme, int font, const char* text);

// Kind, slots, the default size, the current theme, font 27 and no text
// yet; the caller sets its value and format properties.
template <typename Display>
void ValueText_InitDisplay(Display* display, uint32_t kind, const WidgetSlots* slots) {
    Widget_Init(&display->base);
    display->base.kind = kind;
    display->base.slots = slots;
    display->base.localWidth = 120;
    display->base.localHeight = 36;
    display->theme = prop::CurrentTheme;
    display->font = prop::Font27;
    display->text[0] = '\0';
}
