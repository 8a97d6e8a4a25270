// Bevelled panel in a theme's face colour.
#pragma once

#include <cstdint>

#include "Theme.h"

// No theme: the current one.  Sunken panels use the secondary colour.
void Draw_ThemePanel(const Theme* theme, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius,
                     bool sunken);
