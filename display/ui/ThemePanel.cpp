/*
 * Chooses the face colour and the bevel routine together from the sunken flag, once the theme is
 * resolved.
 */
#include "ThemePanel.h"

#include "Draw.h"

void Draw_ThemePanel(const Theme* theme, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius,
                     bool sunken) {
    theme = Theme_OrCurrent(theme);
    if (sunken) {
        Draw_SunkenPanel(theme->secondary, x, y, w, h, radius);
    } else {
        Draw_RaisedPanel(theme->raisedFace, x, y, w, h, radius);
    }
}
