// Display-list instructions the demos emit, one 32-bit word each, and the
// co-processor command words and option bits they use.
#pragma once

#include "ChipRegisters.h"

#include <cstdint>

namespace demodl {

enum : uint32_t { kBitmaps = 1, kPoints = 2, kLines = 3, kLineStrip = 4 };
enum : uint32_t { kNearest = 0, kBilinear = 1, kBorder = 0, kRepeat = 1 };
// The format decides the stride in bytes: kL1 packs 8 pixels into a byte, so 18 pixels need 3,
// while kRgb332 takes one byte per pixel and kRgb565 two.
enum : uint32_t { kL1 = 1, kRgb332 = 4, kRgb565 = 7 };

constexpr uint32_t Display() {
    return 0;
}
// The address is cut to 22 bits, so a negative one wraps: -1252 becomes 0x3FFB1C.
constexpr uint32_t BitmapSource(uint32_t a) {
    return 0x01000000u | (a & 0x3FFFFF);
}
constexpr uint32_t ClearColorRgb(uint8_t r, uint8_t g, uint8_t b) {
    return 0x02000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
constexpr uint32_t Tag(uint8_t t) {
    return 0x03000000u | t;
}
constexpr uint32_t ColorRgb(uint8_t r, uint8_t g, uint8_t b) {
    return 0x04000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
constexpr uint32_t BitmapHandle(uint32_t h) {
    return 0x05000000u | (h & 0x1F);
}
// Only the low 10 bits of the stride and 9 of the height fit here; BitmapLayoutH carries the next
// two of each. A stride of 1200 is 176 here and 1 there.
constexpr uint32_t BitmapLayout(uint32_t fmt, uint32_t stride, uint32_t h) {
    return 0x07000000u | (fmt & 0x1F) << 19 | (stride & 0x3FF) << 9 | (h & 0x1FF);
}
// Width and height are cut to 9 bits, with the next two in BitmapSizeH: a width of 800 is 288 here
// and 1 there.
constexpr uint32_t BitmapSize(uint32_t filter, uint32_t wx, uint32_t wy, uint32_t w, uint32_t h) {
    return 0x08000000u | (filter & 1) << 20 | (wx & 1) << 19 | (wy & 1) << 18 | (w & 0x1FF) << 9 |
           (h & 0x1FF);
}
constexpr uint32_t PointSize(uint32_t s) {
    return 0x0D000000u | (s & 0x1FFF);
}
constexpr uint32_t LineWidth(uint32_t w) {
    return 0x0E000000u | (w & 0xFFF);
}
constexpr uint32_t TagMask(bool on) {
    return 0x14000000u | (on ? 1u : 0u);
}
constexpr uint32_t Begin(uint32_t prim) {
    return 0x1F000000u | (prim & 0xF);
}
constexpr uint32_t End() {
    return 0x21000000u;
}
constexpr uint32_t Clear(bool c, bool s, bool t) {
    return 0x26000000u | uint32_t(c) << 2 | uint32_t(s) << 1 | uint32_t(t);
}
constexpr uint32_t BitmapLayoutH(uint32_t stride, uint32_t h) {
    return 0x28000000u | (stride >> 10 & 3) << 2 | (h >> 9 & 3);
}
constexpr uint32_t BitmapSizeH(uint32_t w, uint32_t h) {
    return 0x29000000u | (w >> 9 & 3) << 2 | (h >> 9 & 3);
}
// A signed 17-bit shift in 1/16 pixel, added to the vertices that follow until it is set again.
constexpr uint32_t VertexTranslateX(int32_t x) {
    return 0x2B000000u | (uint32_t(x) & 0x1FFFF);
}
// x, y in 1/16 pixel (the default vertex format)
constexpr uint32_t Vertex2f(int32_t x, int32_t y) {
    // Masking to 15 bits keeps the two's complement form, so negative positions work: -16, one
    // pixel left of the edge, becomes 0x7FF0. The range is -1024 to just under 1024 pixels.
    return 0x40000000u | (uint32_t(x) & 0x7FFF) << 15 | (uint32_t(y) & 0x7FFF);
}
// Whole pixels without a sign, 0 to 511; a larger x wraps, 750 to 238. Such positions need
// Vertex2f or a translation.
constexpr uint32_t Vertex2ii(uint32_t x, uint32_t y, uint32_t handle, uint32_t cell) {
    return 0x80000000u | (x & 0x1FF) << 21 | (y & 0x1FF) << 12 | (handle & 0x1F) << 7 |
           (cell & 0x7F);
}

} // namespace demodl

// Co-processor command words (CMD_DLSTART, CMD_SWAP and CMD_INFLATE come
// with the chip registers).
enum : uint32_t {
    // The top byte 0xFF tells commands from display-list instructions, which share the ring; none
    // of the encoders above produces it.
    CMD_FGCOLOR = 0xFFFFFF0A,
    CMD_GRADIENT = 0xFFFFFF0B,
    CMD_TEXT = 0xFFFFFF0C,
    CMD_BUTTON = 0xFFFFFF0D,
    CMD_SLIDER = 0xFFFFFF10,
    CMD_TOGGLE = 0xFFFFFF12,
    CMD_GAUGE = 0xFFFFFF13,
    CMD_CALIBRATE = 0xFFFFFF15,
    CMD_MEMCPY = 0xFFFFFF1D,
    CMD_APPEND = 0xFFFFFF1E,
    CMD_GETPTR = 0xFFFFFF23,
    CMD_LOADIMAGE = 0xFFFFFF24,
    CMD_GETPROPS = 0xFFFFFF25,
    CMD_SETFONT = 0xFFFFFF2B,
    CMD_TRACK = 0xFFFFFF2C,
    CMD_NUMBER = 0xFFFFFF2E,
    CMD_SETROTATE = 0xFFFFFF36,
    CMD_SNAPSHOT2 = 0xFFFFFF37,
    CMD_SETBASE = 0xFFFFFF38,
    CMD_SETBITMAP = 0xFFFFFF43,
};

// The options are single bits to be combined, and OPT_CENTER is both axes: 512 + 1024 = 1536.
enum : uint16_t { OPT_FLAT = 256, OPT_CENTERX = 512, OPT_CENTERY = 1024, OPT_CENTER = 1536 };
