// A small RGB drawing surface for the asset generator: anti-aliased shapes
// by 4x4 supersampling, gradients and FreeType text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    float r, g, b;
};

inline Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Canvas {
  public:
    Canvas(int width, int height, Rgb fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[size_t(y * width_ + x)]; }

    void Blend(int x, int y, Rgb color, float alpha);
    // Vertical gradient over the whole surface.
    void VerticalGradient(Rgb top, Rgb bottom);
    // Covers the pixels where inside(x, y) holds for sample points in the
    // box [x0, x1) x [y0, y1); x, y in pixels with pixel centres at +0.5.
    void Fill(float x0, float y0, float x1, float y1, Rgb color, float alpha,
              const std::function<bool(float, float)>& inside);
    void Disc(float cx, float cy, float r, Rgb color, float alpha = 1);
    void Ring(float cx, float cy, float r, float width, Rgb color, float alpha = 1);
    void Rect(float x, float y, float w, float h, Rgb color, float alpha = 1, float radius = 0);
    void Line(float ax, float ay, float bx, float by, float width, Rgb color, float alpha = 1);
    // Text with its baseline at y; returns the advance.  size in pixels (em).
    float Text(const char* fontFile, float size, float x, float y, const std::string& text,
               Rgb color, float alpha = 1);
    float TextWidth(const char* fontFile, float size, const std::string& text);

    std::vector<uint8_t> Rgb8() const;

  private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};
