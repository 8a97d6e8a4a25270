/*
 * Draws panels, dots, lines and gradients as display-list words, with colour, alpha and vertex
 * format set through the state cache. Raised and sunken shapes come from tables of passes: the
 * same shape is drawn in different colours at small offsets, the face last, so that slivers of the
 * earlier passes remain as rims. Gradients between two colours go through the co-processor and
 * rely on the scissor for their outline. Line width and point size are not cached, so shapes emit
 * their own, except Draw_FillRect, which uses the current line width.
 */
#include "Draw.h"

#include <cmath>

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "GfxContext.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

struct BevelPass {
    bool faceColor; // true: the caller's colour, else `color`
    uint32_t color;
    int8_t dx0, dy0, dx1, dy1; // quarter pixels added to the two corners
};

struct BevelStyle {
    int32_t extraWidth; // LINE_WIDTH = radius * 16 + extraWidth
    BevelPass passes[3];
};

const BevelStyle kRaised = {
    8, {{false, kWhite, 6, 6, 0, 0}, {false, kBlack, -1, -1, -5, -5}, {true, 0, 2, 2, -2, -2}}};
// Extra 12 is 0.75 pixel, which the face's offset of 3 quarters cancels; white shows 0.5 pixel at
// the left and top, black 1 pixel at the right and bottom.
const BevelStyle kSunken = {
    12, {{false, kBlack, 7, 7, 1, 1}, {false, kWhite, 1, 1, -5, -5}, {true, 0, 3, 3, -3, -3}}};

void DrawBevel(const BevelStyle& style, uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h,
               int16_t r) {
    Dl_VertexFormat(2);
    Gfx_EmitDl(dl::LineWidth(static_cast<uint32_t>(r * 16 + style.extraWidth)));
    Gfx_EmitDl(dl::Begin(dl::RECTS));
    // Corners are inset by the radius because the line width grows the rectangle back outwards: x
    // 10, w 100, r 5 gives 60 and 420 in quarter pixels.
    int32_t x0 = (x + r) * 4, y0 = (y + r) * 4;
    int32_t x1 = (x + w - r) * 4, y1 = (y + h - r) * 4;
    for (const BevelPass& pass : style.passes) {
        Dl_ColorRgb(pass.faceColor ? rgb : pass.color);
        Gfx_EmitDl(dl::Vertex2f(x0 + pass.dx0, y0 + pass.dy0));
        Gfx_EmitDl(dl::Vertex2f(x1 + pass.dx1, y1 + pass.dy1));
    }
}

struct DotPass {
    bool faceColor;
    uint32_t color;
    int8_t offset; // quarter pixels on both axes
};

void DrawDots(const DotPass* passes, int count, uint32_t argb, int16_t x, int16_t y,
              int16_t radius) {
    Gfx_EmitDl(dl::Begin(dl::POINTS));
    Dl_VertexFormat(2);
    // Size is in 1/16 pixel but positions are in quarters, hence 16 here and 4 below.
    Gfx_EmitDl(dl::PointSize(static_cast<uint32_t>(radius * 16)));
    Dl_ColorA(static_cast<uint8_t>(argb >> 24));
    for (int i = 0; i < count; ++i) {
        Dl_ColorRgb(passes[i].faceColor ? argb : passes[i].color);
        Gfx_EmitDl(dl::Vertex2f(x * 4 + passes[i].offset, y * 4 + passes[i].offset));
    }
}

const DotPass kRaisedDot[] = {{false, kWhite, 2}, {false, kBlack, -3}, {true, 0, 0}};
const DotPass kSunkenDot[] = {{false, kBlack, 4}, {false, kWhite, -2}, {true, 0, 0}};
const DotPass kPlainDot[] = {{true, 0, 0}};

} // namespace

void Draw_RoundRect16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, uint32_t argb) {
    Dl_ColorArgb(argb);
    Gfx_EmitDl(dl::LineWidth(static_cast<uint32_t>(radius + 8)));
    Gfx_EmitDl(dl::Begin(dl::RECTS));
    Dl_VertexFormat(4);
    Gfx_EmitDl(dl::Vertex2f(x + radius, y + radius));
    // The far corner lies on the last pixel, one pixel (16) short of x + w: x 160, w 320, radius
    // 32 gives 192 and 432.
    Gfx_EmitDl(dl::Vertex2f(x + w - radius - 16, y + h - radius - 16));
}

void Draw_Line16(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t argb) {
    Dl_ColorArgb(argb);
    // The chip takes this as the distance from centre to edge, so 16 draws a line about 2 pixels
    // thick.
    Gfx_EmitDl(dl::LineWidth(static_cast<uint32_t>(width)));
    Gfx_EmitDl(dl::Begin(dl::LINES));
    Dl_VertexFormat(4);
    Gfx_EmitDl(dl::Vertex2f(x0, y0));
    Gfx_EmitDl(dl::Vertex2f(x1, y1));
}

void Draw_FillRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    Gfx_EmitDl(dl::Begin(dl::RECTS));
    Gfx_EmitDl(dl::Vertex2ii(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, 0));
    Gfx_EmitDl(dl::Vertex2ii(static_cast<uint32_t>(x + w), static_cast<uint32_t>(y + h), 0, 0));
}

void Draw_RaisedPanel(uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius) {
    DrawBevel(kRaised, rgb, x, y, w, h, radius);
}

void Draw_SunkenPanel(uint32_t rgb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius) {
    DrawBevel(kSunken, rgb, x, y, w, h, radius);
}

void Draw_ColorPanel(uint32_t argb, int16_t x, int16_t y, int16_t w, int16_t h, int16_t radius,
                     bool sunken) {
    Dl_ColorA(static_cast<uint8_t>(argb >> 24));
    DrawBevel(sunken ? kSunken : kRaised, argb & 0xFFFFFF, x, y, w, h, radius);
}

void Draw_RaisedDot(uint32_t argb, int16_t x, int16_t y, int16_t radius) {
    DrawDots(kRaisedDot, 3, argb, x, y, radius);
}
void Draw_SunkenDot(uint32_t argb, int16_t x, int16_t y, int16_t radius) {
    DrawDots(kSunkenDot, 3, argb, x, y, radius);
}
void Draw_Dot(uint32_t argb, int16_t x, int16_t y, int16_t radius) {
    DrawDots(kPlainDot, 1, argb, x, y, radius);
}

void Draw_GradientRect(int16_t x, int16_t y, int16_t w, int16_t h, uint32_t argb0, uint32_t argb1,
                       float angle) {
    DlRect rect{x, y, w, h};
    if (argb0 == argb1) {
        // The chip's context restore undoes the scissor, so the cached scissor
        // is left alone.
        Dl_Save();
        DlRect clip = Dl_Intersect(rect, Dl_State()->scissor);
        Gfx_EmitDl(dl::ScissorXY(clip.x, clip.y));
        Gfx_EmitDl(dl::ScissorSize(clip.width, clip.height));
        Dl_ColorArgb(argb0);
        Draw_FillRect(x, y, w, h);
        Dl_Restore();
        return;
    }
    // The gradient runs along 0.8 of the diagonal, centred: 80 by 60 has diagonal 100, so
    // halfLength is 40 and angle 0 spans cx - 40 to cx + 40.
    int32_t halfLength = static_cast<int32_t>(0.8 * std::sqrt(static_cast<double>(w) * w +
                                                              static_cast<double>(h) * h)) /
                         2;
    int32_t cx = x + w / 2, cy = y + h / 2;
    double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    int32_t dx = static_cast<int32_t>(halfLength * std::cos(radians));
    int32_t dy = static_cast<int32_t>(halfLength * std::sin(radians));
    // The gradient fills the whole scissor, so it must be narrowed first and put back after.
    DlRect previous = Dl_ScissorPush(rect);
    CoCmd_Gradient(static_cast<int16_t>(cx - dx), static_cast<int16_t>(cy - dy), argb0,
                   static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy + dy), argb1);
    Dl_ScissorSet(previous);
}

void Draw_GradientRect16(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb0, uint32_t argb1,
                         float angle) {
    // Division drops fractions toward zero for each value on its own: 24 becomes 1.
    Draw_GradientRect(static_cast<int16_t>(x / 16), static_cast<int16_t>(y / 16),
                      static_cast<int16_t>(w / 16), static_cast<int16_t>(h / 16), argb0, argb1,
                      angle);
}
