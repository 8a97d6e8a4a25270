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

// REG_ROTATE (0-7): bit 0 inverts (half turn), bit 1 turns the screen to
// portrait (the list draws on a 240 x 320 logical screen), bit 2 mirrors the
// logical picture left to right.  The mirror applies first, then the quarter
// turn, then the half turn.  The quarter turn is counter-clockwise: the
// logical x axis runs up the panel, so portrait text reads from the bottom
// to the top of the panel.  Logical (x, y) on the panel (320 x 240):
//
//   value  name                         panel x    panel y
//   0      landscape                    x          y
//   1      inverted landscape           319 - x    239 - y
//   2      portrait                     y          239 - x
//   3      inverted portrait            319 - y    x
//   4      mirrored landscape           319 - x    y
//   5      mirrored inverted landscape  x          239 - y
//   6      mirrored portrait            y          x
//   7      mirrored inverted portrait   319 - y    239 - x
//
// Only the low three bits count.
inline bool Rotate_IsPortrait(uint32_t rotate) {
    return (rotate & 2) != 0;
}
// Width of the logical screen the list draws on (its height is
// kFramePixels / width).
inline int Rotate_LogicalWidth(uint32_t rotate) {
    return Rotate_IsPortrait(rotate) ? kFrameHeight : kFrameWidth;
}
inline int Rotate_LogicalHeight(uint32_t rotate) {
    return Rotate_IsPortrait(rotate) ? kFrameWidth : kFrameHeight;
}
// Logical pixel -> panel pixel (the table above).
void Rotate_ToPanel(uint32_t rotate, int x, int y, int& panelX, int& panelY);
// Panel pixel -> logical pixel: the inverse, for touch points.
void Rotate_ToLogical(uint32_t rotate, int panelX, int panelY, int& x, int& y);

// Moves a picture rendered on the logical screen of `rotate` (row-major with
// Rotate_LogicalWidth pixels per row) onto the panel: colour, stencil and tag
// buffers alike, so that touch points keep hitting what is shown.
void Frame_ToPanel(const Frame& logical, Frame& panel, uint32_t rotate);

} // namespace simrender
