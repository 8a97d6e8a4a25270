/*
 * Rasterises shapes and text into a row-major array of float pixels. Disc, Ring, Rect and Line
 * each supply a bounding box and a point test to Fill, which turns sample hits into an alpha for
 * Blend. Text feeds FreeType coverage to Blend as well, so clipping at the surface edges happens
 * there for both. VerticalGradient overwrites pixels directly and must therefore come before
 * anything that should stay visible. Colours remain float until Rgb8 quantises them.
 */
#include "Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(size_t(width * height), fill) {}

void Canvas::Blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    Rgb& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    a = std::min(a, 1.0f);
    p = Mix(p, c, a);
}

void Canvas::VerticalGradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < height_; ++y) {
        // Dividing by height_ - 1 brings the last row to t = 1; a single row takes top and avoids
        // 0 / 0.
        Rgb c = Mix(top, bottom, height_ > 1 ? float(y) / float(height_ - 1) : 0);
        for (int x = 0; x < width_; ++x)
            pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
    }
}

void Canvas::Fill(float x0, float y0, float x1, float y1, Rgb color, float alpha,
                  const std::function<bool(float, float)>& inside) {
    // Rounding outwards means inside also sees points beyond the box, so tests must reject those
    // themselves: x0 = 34.3 starts at pixel 34, whose first sample is 34.125.
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(width_, int(std::ceil(x1))), iy1 = std::min(height_, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(float(x) + (float(sx) + 0.5f) / 4,
                                   float(y) + (float(sy) + 0.5f) / 4);
            // Partial coverage scales alpha: 8 of 16 hits at alpha 0.5 blend with 0.25.
            if (hits) Blend(x, y, color, alpha * float(hits) / 16);
        }
}

void Canvas::Disc(float cx, float cy, float r, Rgb color, float alpha) {
    Fill(cx - r, cy - r, cx + r, cy + r, color, alpha,
         [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void Canvas::Ring(float cx, float cy, float r, float w, Rgb color, float alpha) {
    // The stroke is centred on r: r = 5.5 and w = 1.2 cover 4.9 to 6.1.
    float ro = r + w / 2, ri = r - w / 2;
    Fill(cx - ro, cy - ro, cx + ro, cy + ro, color, alpha, [=](float x, float y) {
        float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= ro * ro && d2 >= ri * ri;
    });
}

void Canvas::Rect(float x, float y, float w, float h, Rgb color, float alpha, float radius) {
    Fill(x, y, x + w, y + h, color, alpha, [=](float px, float py) {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        // Clamping finds the nearest point of the rectangle shrunk by radius, which rounds only
        // the corners. The radius may be at most half the shorter side, since std::clamp needs
        // ordered bounds.
        float cx = std::clamp(px, x + radius, x + w - radius);
        float cy = std::clamp(py, y + radius, y + h - radius);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
    });
}

void Canvas::Line(float ax, float ay, float bx, float by, float width, Rgb color, float alpha) {
    float hw = width / 2;
    float vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    Fill(std::min(ax, bx) - hw, std::min(ay, by) - hw, std::max(ax, bx) + hw, std::max(ay, by) + hw,
         color, alpha, [=](float x, float y) {
             float t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
             // Limiting t to the segment gives round caps, and a zero-length line becomes a disc
             // of radius hw.
             t = std::clamp(t, 0.0f, 1.0f);
             float dx = x - ax - t * vx, dy = y - ay - t * vy;
             return dx * dx + dy * dy <= hw * hw;
         });
}

namespace {

// Opened faces are kept for the whole run and shared by all canvases, so callers borrow the result
// and must not free it.
FT_Face Face(const char* file) {
    static FT_Library library = nullptr;
    static std::vector<std::pair<std::string, FT_Face>> faces;
    if (!library && FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "FreeType does not start\n");
        std::exit(1);
    }
    for (auto& f : faces)
        if (f.first == file) return f.second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file, 0, &face)) {
        std::fprintf(stderr, "cannot open font %s\n", file);
        std::exit(1);
    }
    faces.emplace_back(file, face);
    return face;
}

} // namespace

float Canvas::TextWidth(const char* fontFile, float size, const std::string& text) {
    FT_Face face = Face(fontFile);
    // The shared face keeps the size of its last user, so it is set before loading; fractions are
    // dropped, 12.9 becoming 12.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    float w = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT)) continue;
        // Advances are in 1/64 pixel: 640 adds 10.
        w += float(face->glyph->advance.x) / 64;
    }
    return w;
}

float Canvas::Text(const char* fontFile, float size, float x, float y, const std::string& text,
                   Rgb color, float alpha) {
    FT_Face face = Face(fontFile);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    float pen = x;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                uint8_t v = g->bitmap.buffer[int(row) * g->bitmap.pitch + int(col)];
                // bitmap_top counts upwards from the baseline while y grows downwards, hence the
                // subtraction. The pen stays fractional and is rounded per glyph, so errors do not
                // add up.
                Blend(int(std::lround(pen)) + g->bitmap_left + int(col),
                      int(std::lround(y)) - g->bitmap_top + int(row), color,
                      alpha * float(v) / 255);
            }
        pen += float(g->advance.x) / 64;
    }
    return pen - x;
}

// Adding 0.5 before truncation rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, stored as
// 255.
std::vector<uint8_t> Canvas::Rgb8() const {
    std::vector<uint8_t> out(pixels_.size() * 3);
    // The generated demo assets depend on this exact rounding: keep it.
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // NOLINTBEGIN(bugprone-incorrect-roundings)
        out[i * 3] = uint8_t(std::clamp(pixels_[i].r, 0.0f, 1.0f) * 255 + 0.5f);
        out[i * 3 + 1] = uint8_t(std::clamp(pixels_[i].g, 0.0f, 1.0f) * 255 + 0.5f);
        out[i * 3 + 2] = uint8_t(std::clamp(pixels_[i].b, 0.0f, 1.0f) * 255 + 0.5f);
        // NOLINTEND(bugprone-incorrect-roundings)
    }
    return out;
}
