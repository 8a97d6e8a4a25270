// Shared drawing primitives of the widgets, all going through the state
// cache for colour, alpha and vertex format.  argb carries alpha in bits
// 24-31.
#pragma once

#include <cstdint>

// Lengths in 1/16 pixel.
void Draw_RoundRect16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, uint32_t argb);
void Draw_Line16(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t argb);

// Pixels from here on.
void Draw_FillRect(int16_t x, int16_t y, int16_t w, int16_t h);
void Draw_RaisedPanel(uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius);
void Draw_SunkenPanel(uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius);
void Draw_ColorPanel(uint32_t argb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius,
                     bool sunken);
void Draw_RaisedDot(uint32_t argb, int16_t x, int16_t y, int16_t radius);
void Draw_SunkenDot(uint32_t argb, int16_t x, int16_t y, int16_t radius);
void Draw_Dot(uint32_t argb, int16_t x, int16_t y, int16_t radius);
// angle in degrees.
void Draw_GradientRect(int16_t x, int16_t y, int16_t w, int16_t h, uint32_t argb0, uint32_t argb1,
                       float angle);
void Draw_GradientRect16(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb0, uint32_t argb1,
                         float angle);
