// One rendered picture of the chip model: colour (with alpha, for the
// destination-alpha blend factors), stencil and tag buffers of the panel.
#pragma once

#include <cstdint>

namespace simrender {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

struct Frame {
    uint8_t rgba[kFramePixels * 4]; // row-major, r g b a per pixel
    uint8_t stencil[kFramePixels];
    uint8_t tag[kFramePixels];
};

inline uint32_t Frame_Rgb(const Frame& f, int x, int y) {
    const uint8_t* p = &f.rgba[(y * kFrameWidth + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

inline uint8_t Frame_Tag(const Frame& f, int x, int y) {
    return f.tag[y * kFrameWidth + x];
}

// REG_ROTATE 2: the panel shows the picture turned by 180 degrees; the tag
// buffer turns with it so that touch points keep hitting what is shown.
void Frame_Rotate180(Frame& f);

} // namespace simrender
