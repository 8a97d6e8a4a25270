/*
 * Draws one line of text whose anchor is the middle of the widget's right edge, so longer text
 * grows leftwards.
 */
#include "ValueText.h"

#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"

void ValueText_Draw(const Widget* w, const Theme* theme, int font, const char* text) {
    Dl_ColorA(255);
    Dl_ColorRgb(theme->text);
    CoCmd_Text(static_cast<int16_t>(w->x + w->width), static_cast<int16_t>(w->y + w->height / 2),
               static_cast<int16_t>(Font_BindHandle(font & 0xFF)), OPT_RIGHTX | OPT_CENTERY, text);
}
