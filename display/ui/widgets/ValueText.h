// The text of a value display: right-aligned to the widget's right edge,
// centred on its height, opaque in the theme's text colour.
#pragma once

#include "Theme.h"
#include "Widget.h"

void ValueText_Draw(const Widget* w, const Theme* theme, int font, const char* text);
