// Encodings of the display-list instructions the program emits.
#pragma once

#include <cstdint>

namespace dl {

// Packs display-list instructions into single 32-bit words, with the opcode in the top bits and
// the arguments masked into the fields below. Masking keeps an oversized argument from damaging
// the opcode or a neighbouring field, but the value itself wraps without notice, so callers must
// keep within range. The enums give the values for the primitive, filter, wrap, alpha-test and
// blend fields. Nothing is sent here; the words go out through calls such as Gfx_EmitDl.
enum Primitive : uint32_t { BITMAPS = 1, POINTS = 2, LINES = 3, LINE_STRIP = 4, RECTS = 9 };
enum AlphaFunc : uint32_t { GEQUAL = 4, ALWAYS = 7 };
enum Blend : uint32_t {
    ZERO = 0,
    ONE = 1,
    SRC_ALPHA = 2,
    DST_ALPHA = 3,
    ONE_MINUS_SRC_ALPHA = 4,
    ONE_MINUS_DST_ALPHA = 5
};
enum Filter : uint32_t { NEAREST = 0, BILINEAR = 1 };
enum Wrap : uint32_t { BORDER = 0, REPEAT = 1 };

constexpr uint32_t Display() {
    return 0x00000000;
}
constexpr uint32_t BitmapSource(uint32_t addr) {
    return 0x01000000 | (addr & 0x3FFFFF);
}
constexpr uint32_t ClearColorRgb(uint32_t rgb) {
    return 0x02000000 | (rgb & 0xFFFFFF);
}
constexpr uint32_t Tag(uint32_t tag) {
    return 0x03000000 | (tag & 0xFF);
}
constexpr uint32_t ColorRgb(uint32_t rgb) {
    return 0x04000000 | (rgb & 0xFFFFFF);
}
constexpr uint32_t BitmapHandle(uint32_t handle) {
    return 0x05000000 | (handle & 0x1F);
}
constexpr uint32_t Cell(uint32_t cell) {
    return 0x06000000 | (cell & 0x7F);
}
constexpr uint32_t BitmapLayout(uint32_t format, uint32_t stride, uint32_t height) {
    return 0x07000000 | (format & 0x1F) << 19 | (stride & 0x3FF) << 9 | (height & 0x1FF);
}
// Only the low 9 bits of each size fit: width 640 is stored as 128, and BitmapSizeH carries the
// rest.
constexpr uint32_t BitmapSize(uint32_t filter, uint32_t wrapx, uint32_t wrapy, uint32_t width,
                              uint32_t height) {
    return 0x08000000 | (filter & 1) << 20 | (wrapx & 1) << 19 | (wrapy & 1) << 18 |
           (width & 0x1FF) << 9 | (height & 0x1FF);
}
constexpr uint32_t AlphaFunction(uint32_t func, uint32_t ref) {
    return 0x09000000 | (func & 7) << 8 | (ref & 0xFF);
}
constexpr uint32_t BlendFunc(uint32_t src, uint32_t dst) {
    return 0x0B000000 | (src & 7) << 3 | (dst & 7);
}
constexpr uint32_t PointSize(uint32_t size) {
    return 0x0D000000 | (size & 0x1FFF);
}
constexpr uint32_t LineWidth(uint32_t width) {
    return 0x0E000000 | (width & 0xFFF);
}
constexpr uint32_t ClearColorA(uint32_t alpha) {
    return 0x0F000000 | (alpha & 0xFF);
}
constexpr uint32_t ColorA(uint32_t alpha) {
    return 0x10000000 | (alpha & 0xFF);
}
constexpr uint32_t ClearTag(uint32_t tag) {
    return 0x12000000 | (tag & 0xFF);
}
constexpr uint32_t TagMask(uint32_t mask) {
    return 0x14000000 | (mask & 1);
}
// Negative positions wrap in the 11-bit fields, -1 becoming 2047, so clip to the screen first.
constexpr uint32_t ScissorXY(int32_t x, int32_t y) {
    return 0x1B000000 | (static_cast<uint32_t>(x) & 0x7FF) << 11 |
           (static_cast<uint32_t>(y) & 0x7FF);
}
constexpr uint32_t ScissorSize(int32_t width, int32_t height) {
    return 0x1C000000 | (static_cast<uint32_t>(width) & 0xFFF) << 12 |
           (static_cast<uint32_t>(height) & 0xFFF);
}
constexpr uint32_t Begin(uint32_t primitive) {
    return 0x1F000000 | (primitive & 0xF);
}
constexpr uint32_t ColorMask(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return 0x20000000 | (r & 1) << 3 | (g & 1) << 2 | (b & 1) << 1 | (a & 1);
}
constexpr uint32_t End() {
    return 0x21000000;
}
constexpr uint32_t SaveContext() {
    return 0x22000000;
}
constexpr uint32_t RestoreContext() {
    return 0x23000000;
}
constexpr uint32_t Clear(uint32_t c, uint32_t s, uint32_t t) {
    return 0x26000000 | (c & 1) << 2 | (s & 1) << 1 | (t & 1);
}
// The number of fractional bits in Vertex2f coordinates: with 4 a unit is 1/16 pixel, with 2 a
// quarter, with 0 a whole pixel.
constexpr uint32_t VertexFormat(uint32_t frac) {
    return 0x27000000 | (frac & 7);
}
// Bits 9 and 10 of each size; for width 640 this holds 1, that is 512, beside the 128 in
// BitmapSize.
constexpr uint32_t BitmapSizeH(uint32_t width, uint32_t height) {
    return 0x29000000 | (width >> 9 & 3) << 2 | (height >> 9 & 3);
}
constexpr uint32_t PaletteSource(uint32_t addr) {
    return 0x2A000000 | (addr & 0x3FFFFF);
}
// Signed 15-bit coordinates, -16384 to 16383, in the unit VertexFormat set; at 1/16 pixel that
// reaches just under 1024 pixels.
constexpr uint32_t Vertex2f(int32_t x, int32_t y) {
    return 0x40000000 | (static_cast<uint32_t>(x) & 0x7FFF) << 15 |
           (static_cast<uint32_t>(y) & 0x7FFF);
}
// Whole pixels from 0 to 511 whatever the vertex format, with handle and cell in the word itself.
constexpr uint32_t Vertex2ii(uint32_t x, uint32_t y, uint32_t handle, uint32_t cell) {
    return 0x80000000 | (x & 0x1FF) << 21 | (y & 0x1FF) << 12 | (handle & 0x1F) << 7 |
           (cell & 0x7F);
}

} // namespace dl
