// A small drawing surface with straight alpha for the page bitmaps:
// anti-aliased shapes by 4x4 supersampling, painted "over" what is there,
// and FreeType text.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};

inline Rgba Rgb(uint32_t rgb, float a = 1) {
    return {float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255,
            a};
}

class RgbaCanvas {
  public:
    RgbaCanvas(int width, int height, Rgba fill = kClear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba At(int x, int y) const { return pixels_[size_t(y * width_ + x)]; }

    // Paints `colour` over the pixel with coverage `cover` (0..1).
    void Paint(int x, int y, Rgba colour, float cover);
    // Paints the samples of [x0, x1) x [y0, y1) where inside(x, y) holds;
    // pixel centres are at +0.5.
    void Fill(float x0, float y0, float x1, float y1, Rgba colour,
              const std::function<bool(float, float)>& inside);
    // Whole-surface vertical gradient (replaces what is there).
    void VerticalGradient(Rgba top, Rgba bottom);

    void Rect(float x, float y, float w, float h, Rgba colour, float radius = 0);
    // An outline of the rectangle, `width` thick, inside its edges.
    void Frame(float x, float y, float w, float h, float width, Rgba colour, float radius = 0);
    void Disc(float cx, float cy, float r, Rgba colour);
    void Line(float ax, float ay, float bx, float by, float width, Rgba colour);
    void Polygon(const std::vector<float>& xy, Rgba colour);
    // Ring along an ellipse with half-axes a, b turned by `angle` radians;
    // `part` limits it: 0 whole, 1 the half towards +y of the ellipse's own
    // frame, -1 the other half.
    void Ellipse(float cx, float cy, float a, float b, float angle, float width, Rgba colour,
                 int part = 0);

    // Text with its baseline at y, `size` pixels to the em, `spacing` extra
    // pixels after each letter; returns the advance.
    float Text(const char* fontFile, float size, float x, float y, const char* text, Rgba colour,
               float spacing = 0);
    float TextWidth(const char* fontFile, float size, const char* text, float spacing = 0);

  private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};
