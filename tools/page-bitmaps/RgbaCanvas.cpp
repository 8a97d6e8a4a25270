/*
 * Turns shapes and text into blended pixels. The shape methods hand Fill a bounding box and an
 * inside test; Fill samples the test and passes the share of hits to Paint, which clips and
 * blends. Text reaches Paint too, with the coverage FreeType renders, while VerticalGradient
 * writes pixels directly. Text and TextWidth share one cached font held in static variables, so
 * they must not run on several threads at once.
 */
#include "RgbaCanvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

RgbaCanvas::RgbaCanvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width * height), fill) {}

void RgbaCanvas::Paint(int x, int y, Rgba c, float cover) {
    // Text relies on this clipping, since its glyphs may hang over an edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * cover, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    // Straight alpha needs the division by the new alpha, which is above 0 because a is. Red at
    // 0.5 on a clear pixel stays pure red with alpha 0.5, so edges get no dark fringe; on opaque
    // white it gives (1, 0.5, 0.5).
    float outA = a + d.a * (1 - a);
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

void RgbaCanvas::Fill(float x0, float y0, float x1, float y1, Rgba colour,
                      const std::function<bool(float, float)>& inside) {
    // Rounds the box outwards to whole pixels and clips it to the canvas. An inverted or fully
    // outside box leaves the loops empty.
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(width_, int(std::ceil(x1))), iy1 = std::min(height_, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(float(x) + (float(sx) + 0.5f) / 4,
                                   float(y) + (float(sy) + 0.5f) / 4);
            // Eight hits of 16 give a cover of 0.5. Shapes blend one by one, so two that each
            // cover half of a clear pixel leave alpha 0.75, not 1; overlap shapes that must join
            // without a seam.
            if (hits) Paint(x, y, colour, float(hits) / 16);
        }
}

void RgbaCanvas::VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < height_; ++y) {
        // Runs from exactly 0 on the first row to 1 on the last. A surface one row high takes the
        // top colour instead of dividing by zero.
        float t = height_ > 1 ? float(y) / float(height_ - 1) : 0;
        Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
               top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < width_; ++x)
            pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
    }
}

namespace {

bool InRoundedRect(float px, float py, float x, float y, float w, float h, float radius) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // Moves the point to the nearest one in the rectangle shrunk by radius; only near a corner are
    // both offsets nonzero. The radius may be at most half of w and of h, or clamp gets crossed
    // limits.
    float cx = std::clamp(px, x + radius, x + w - radius);
    float cy = std::clamp(py, y + radius, y + h - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

} // namespace

void RgbaCanvas::Rect(float x, float y, float w, float h, Rgba colour, float radius) {
    Fill(x, y, x + w, y + h, colour,
         [=](float px, float py) { return InRoundedRect(px, py, x, y, w, h, radius); });
}

void RgbaCanvas::Frame(float x, float y, float w, float h, float width, Rgba colour, float radius) {
    // Reducing the inner radius by the wall keeps the thickness even round the corners: 5.25 with
    // a wall of 3.5 leaves 1.75.
    float inner = std::max(0.0f, radius - width);
    Fill(x, y, x + w, y + h, colour, [=](float px, float py) {
        return InRoundedRect(px, py, x, y, w, h, radius) &&
               !InRoundedRect(px, py, x + width, y + width, w - 2 * width, h - 2 * width, inner);
    });
}

void RgbaCanvas::Disc(float cx, float cy, float r, Rgba colour) {
    Fill(cx - r, cy - r, cx + r, cy + r, colour,
         [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void RgbaCanvas::Line(float ax, float ay, float bx, float by, float width, Rgba colour) {
    float hw = width / 2;
    float vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    Fill(std::min(ax, bx) - hw, std::min(ay, by) - hw, std::max(ax, bx) + hw, std::max(ay, by) + hw,
         colour, [=](float x, float y) {
             // t is the nearest place on the segment, and clamping it gives the round ends. From
             // (0, 0) to (10, 0) with width 4, the point (12, 0) gets t = 1 and distance 2, just
             // inside. Equal end points give a dot.
             float t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
             t = std::clamp(t, 0.0f, 1.0f);
             float dx = x - ax - t * vx, dy = y - ay - t * vy;
             return dx * dx + dy * dy <= hw * hw;
         });
}

void RgbaCanvas::Polygon(const std::vector<float>& xy, Rgba colour) {
    // With no points the box stays inverted and Fill never calls the test, so n - 1 below cannot
    // wrap round.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        x0 = std::min(x0, xy[i]);
        x1 = std::max(x1, xy[i]);
        y0 = std::min(y0, xy[i + 1]);
        y1 = std::max(y1, xy[i + 1]);
    }
    size_t n = xy.size() / 2;
    Fill(x0, y0, x1, y1, colour, [&](float x, float y) {
        // Even-odd crossing test.
        bool in = false;
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first one.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // The first condition also rules out level edges, so yj - yi is never 0 in the
            // division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    });
}

void RgbaCanvas::Ellipse(float cx, float cy, float a, float b, float angle, float width,
                         Rgba colour, int part) {
    // The larger half-axis plus half the line width bounds the ring at any angle.
    float c = std::cos(angle), s = std::sin(angle), hw = width / 2, r = std::max(a, b) + hw;
    Fill(cx - r, cy - r, cx + r, cy + r, colour, [=](float x, float y) {
        float u = (x - cx) * c + (y - cy) * s;
        float v = -(x - cx) * s + (y - cy) * c;
        if (part > 0 && v < 0) return false;
        // Points with v = 0 belong to the positive half alone, so the two halves share no sample.
        if (part < 0 && v >= 0) return false;
        // Distance to the curve, to first order: |F| / |grad F|.
        float f = u * u / (a * a) + v * v / (b * b) - 1;
        float gu = 2 * u / (a * a), gv = 2 * v / (b * b);
        float g = std::sqrt(gu * gu + gv * gv);
        // The gradient is 0 at the centre, which is no part of the ring. For a = b = 10 the point
        // (11, 0) gives 0.21 / 0.22 = 0.95, close to the true distance of 1.
        return g > 0 && std::fabs(f) / g <= hw;
    });
}

namespace {

// Keeps one font open at a time. A call with another pointer closes the previous face, so a
// returned face must not be used after that.
FT_Face Face(const char* file) {
    static FT_Library library = nullptr;
    static FT_Face face = nullptr;
    static const char* loaded = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "page-bitmap-gen: FreeType start failed\n");
        std::exit(1);
    }
    if (face && loaded == file) return face;
    if (face) FT_Done_Face(face);
    if (FT_New_Face(library, file, 0, &face) != 0) {
        std::fprintf(stderr, "page-bitmap-gen: cannot open font %s\n", file);
        std::exit(1);
    }
    loaded = file;
    return face;
}

} // namespace

float RgbaCanvas::Text(const char* fontFile, float size, float x, float y, const char* text,
                       Rgba colour, float spacing) {
    FT_Face face = Face(fontFile);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(size)));
    float pen = x;
    for (const char* p = text; *p; ++p) {
        // Each byte is one character code, so text beyond ASCII in UTF-8 would fall apart. A glyph
        // that fails to load adds no advance, here or in TextWidth.
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*p)), FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        // pen keeps its fraction and only the position is rounded, so errors do not add up along
        // the line. bitmap_top counts upwards from the baseline, hence the subtraction below.
        int left = int(std::lround(pen)) + g->bitmap_left;
        int top = int(std::lround(y)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                uint8_t v = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                if (v) Paint(left + int(col), top + int(row), colour, float(v) / 255);
            }
        // FreeType gives the advance in 1/64 pixel: 640 is 10 pixels.
        pen += float(g->advance.x) / 64 + spacing;
    }
    return pen - x;
}

// Adds up the same advances as Text without painting, so both must keep the same size rounding and
// skipping for centred text to fit.
float RgbaCanvas::TextWidth(const char* fontFile, float size, const char* text, float spacing) {
    FT_Face face = Face(fontFile);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(size)));
    float pen = 0;
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*p)), FT_LOAD_DEFAULT) != 0)
            continue;
        pen += float(face->glyph->advance.x) / 64 + spacing;
    }
    return pen;
}
