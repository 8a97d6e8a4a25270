// Display-list instruction encoders of the chip model: the co-processor model emits these words
// into RAM_DL and tests build lists with them. Written apart from the driver's encodings, in a
// namespace of their own, so that the model checks the driver instead of sharing its mistakes.
#pragma once

#include <cstdint>

namespace simdl {

// Begin stores these in a four-bit field that holds 0 to 15, so kRects at 9 fits.
enum Primitive : uint32_t { kBitmaps = 1, kPoints = 2, kLines = 3, kLineStrip = 4, kRects = 9 };

// The whole word is zero, so zero-filled list memory reads as DISPLAY.
constexpr uint32_t Display() {
    return 0;
}
constexpr uint32_t BitmapSource(uint32_t a) {
    return 0x01000000u | (a & 0x3FFFFF);
}
constexpr uint32_t ClearColorRgb(uint32_t rgb) {
    return 0x02000000u | (rgb & 0xFFFFFF);
}
constexpr uint32_t Tag(uint32_t t) {
    return 0x03000000u | (t & 0xFF);
}
constexpr uint32_t ColorRgb(uint32_t rgb) {
    return 0x04000000u | (rgb & 0xFFFFFF);
}
constexpr uint32_t BitmapHandle(uint32_t h) {
    return 0x05000000u | (h & 0x1F);
}
constexpr uint32_t Cell(uint32_t c) {
    return 0x06000000u | (c & 0x7F);
}
// Only the low 10 bits of stride and the low 9 of height fit here; BitmapLayoutH carries the rest.
// A stride of 1200 leaves 176 in this word and 1 in the other, so a large bitmap needs both.
constexpr uint32_t BitmapLayout(uint32_t fmt, uint32_t stride, uint32_t h) {
    return 0x07000000u | (fmt & 0x1F) << 19 | (stride & 0x3FF) << 9 | (h & 0x1FF);
}
// Width and height lose everything above bit 8: 512 is stored as 0 here and needs BitmapSizeH to
// supply the 1 above it.
constexpr uint32_t BitmapSize(uint32_t filter, uint32_t wx, uint32_t wy, uint32_t w, uint32_t h) {
    return 0x08000000u | (filter & 1) << 20 | (wx & 1) << 19 | (wy & 1) << 18 | (w & 0x1FF) << 9 |
           (h & 0x1FF);
}
constexpr uint32_t AlphaFunc(uint32_t f, uint32_t ref) {
    return 0x09000000u | (f & 7) << 8 | (ref & 0xFF);
}
constexpr uint32_t StencilFunc(uint32_t f, uint32_t ref, uint32_t mask) {
    return 0x0A000000u | (f & 0xF) << 16 | (ref & 0xFF) << 8 | (mask & 0xFF);
}
constexpr uint32_t BlendFunc(uint32_t src, uint32_t dst) {
    return 0x0B000000u | (src & 7) << 3 | (dst & 7);
}
constexpr uint32_t StencilOp(uint32_t sfail, uint32_t spass) {
    return 0x0C000000u | (sfail & 7) << 3 | (spass & 7);
}
constexpr uint32_t PointSize(uint32_t s) {
    return 0x0D000000u | (s & 0x1FFF);
}
constexpr uint32_t LineWidth(uint32_t w) {
    return 0x0E000000u | (w & 0xFFF);
}
constexpr uint32_t ClearColorA(uint32_t a) {
    return 0x0F000000u | (a & 0xFF);
}
constexpr uint32_t ColorA(uint32_t a) {
    return 0x10000000u | (a & 0xFF);
}
constexpr uint32_t ClearStencil(uint32_t s) {
    return 0x11000000u | (s & 0xFF);
}
constexpr uint32_t ClearTag(uint32_t t) {
    return 0x12000000u | (t & 0xFF);
}
constexpr uint32_t StencilMask(uint32_t m) {
    return 0x13000000u | (m & 0xFF);
}
constexpr uint32_t TagMask(uint32_t m) {
    return 0x14000000u | (m & 1);
}
// index 0..5 for A..F; v is the raw field (17 bits for A, B, D, E; 24 for C, F)
constexpr uint32_t BitmapTransform(int index, int32_t v) {
    // The index is added to the opcode byte, so A is 0x15 and F is 0x1A; an index of 6 would give
    // the opcode of ScissorXY. The mask is 24 bits for all six, so a negative A, B, D or E must
    // arrive already cut to 17 bits.
    return (0x15000000u + (uint32_t(index) << 24)) | (uint32_t(v) & 0xFFFFFF);
}
constexpr uint32_t ScissorXY(uint32_t x, uint32_t y) {
    return 0x1B000000u | (x & 0x7FF) << 11 | (y & 0x7FF);
}
// Each field is one bit wider than in ScissorXY, so the start size of 2048 fits; 11 bits would
// turn it into 0.
constexpr uint32_t ScissorSize(uint32_t w, uint32_t h) {
    return 0x1C000000u | (w & 0xFFF) << 12 | (h & 0xFFF);
}
constexpr uint32_t Call(uint32_t word) {
    return 0x1D000000u | (word & 0xFFFF);
}
constexpr uint32_t Jump(uint32_t word) {
    return 0x1E000000u | (word & 0xFFFF);
}
constexpr uint32_t Begin(uint32_t prim) {
    return 0x1F000000u | (prim & 0xF);
}
constexpr uint32_t ColorMask(bool r, bool g, bool b, bool a) {
    return 0x20000000u | uint32_t(r) << 3 | uint32_t(g) << 2 | uint32_t(b) << 1 | uint32_t(a);
}
constexpr uint32_t End() {
    return 0x21000000u;
}
constexpr uint32_t SaveContext() {
    return 0x22000000u;
}
constexpr uint32_t RestoreContext() {
    return 0x23000000u;
}
constexpr uint32_t Return() {
    return 0x24000000u;
}
constexpr uint32_t Clear(bool c, bool s, bool t) {
    return 0x26000000u | uint32_t(c) << 2 | uint32_t(s) << 1 | uint32_t(t);
}
constexpr uint32_t VertexFormat(uint32_t frac) {
    return 0x27000000u | (frac & 7);
}
constexpr uint32_t BitmapLayoutH(uint32_t stride, uint32_t h) {
    return 0x28000000u | (stride >> 10 & 3) << 2 | (h >> 9 & 3);
}
constexpr uint32_t BitmapSizeH(uint32_t w, uint32_t h) {
    return 0x29000000u | (w >> 9 & 3) << 2 | (h >> 9 & 3);
}
constexpr uint32_t PaletteSource(uint32_t a) {
    return 0x2A000000u | (a & 0x3FFFFF);
}
// Keeps the low 17 bits in two's complement: -16 becomes 0x1FFF0.
constexpr uint32_t VertexTranslateX(int32_t x) {
    return 0x2B000000u | (uint32_t(x) & 0x1FFFF);
}
constexpr uint32_t VertexTranslateY(int32_t y) {
    return 0x2C000000u | (uint32_t(y) & 0x1FFFF);
}
constexpr uint32_t Nop() {
    return 0x2D000000u;
}
// Bits 31..30 are 01 and there is no opcode byte, which leaves 15 bits of two's complement per
// coordinate, -16384 to 16383. Vertex2f(-16, 32) is 0x7FF80020.
constexpr uint32_t Vertex2f(int32_t x, int32_t y) {
    return 0x40000000u | (uint32_t(x) & 0x7FFF) << 15 | (uint32_t(y) & 0x7FFF);
}
// Bits 31..30 are 10. The coordinates are unsigned, 0 to 511, so a negative position needs
// Vertex2f. Vertex2ii(10, 20, 3, 0) is 0x81414180.
constexpr uint32_t Vertex2ii(uint32_t x, uint32_t y, uint32_t handle, uint32_t cell) {
    return 0x80000000u | (x & 0x1FF) << 21 | (y & 0x1FF) << 12 | (handle & 0x1F) << 7 |
           (cell & 0x7F);
}

} // namespace simdl
