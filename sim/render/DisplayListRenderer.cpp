/*
 * Executes a display list into a frame's colour, stencil and tag planes, then offers the mappings
 * between that logical picture and the panel. Render resets the per-list state, follows calls and
 * jumps itself and passes other words to Execute, which updates the graphics state or a bitmap
 * handle, clears, or decodes a vertex. Vertex picks the drawing routine of the current primitive;
 * these routines limit themselves with ClipBox and send covered pixels to Fragment for tests,
 * blending and tagging. Positions are in 1/16 pixel throughout. The drawing methods use the
 * memory, handle and frame pointers that Render stores first.
 */
#include "DisplayListRenderer.h"

#include "BitmapSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace simrender {

namespace {

// A list that jumps in a circle must not hang the host.
constexpr uint32_t kWordBudget = 1u << 16;

// Masks to the field, then flips the sign bit and subtracts it, so callers may pass the word with
// higher bits still set. With 15 bits, 0x7FFF becomes 0x3FFF - 0x4000 = -1.
inline int32_t SignExtend(uint32_t v, int bits) {
    uint32_t m = 1u << (bits - 1);
    v &= (1u << bits) - 1;
    return int32_t((v ^ m) - m);
}

// Order matters: Fragment passes the source alpha as a against its reference, but for the stencil
// the reference is a and the stored value is b.
inline bool Compare(uint8_t func, uint32_t a, uint32_t b) {
    switch (func) {
    case 0:
        return false; // NEVER
    case 1:
        return a < b;
    case 2:
        return a <= b;
    case 3:
        return a > b;
    case 4:
        return a >= b;
    case 5:
        return a == b;
    case 6:
        return a != b;
    default:
        return true; // ALWAYS
    }
}

// Increment and decrement stop at 255 and 0 instead of wrapping.
inline uint8_t StencilApply(uint8_t op, uint8_t s, uint8_t ref) {
    switch (op) {
    case 0:
        return 0;
    case 2:
        return ref;
    case 3:
        return s == 255 ? 255 : uint8_t(s + 1);
    case 4:
        return s == 0 ? 0 : uint8_t(s - 1);
    case 5:
        return uint8_t(~s);
    default:
        return s; // KEEP
    }
}

// Factors use 255 for one; Fragment divides by 255 after multiplying.
inline uint32_t BlendFactor(uint8_t f, uint32_t srcA, uint32_t dstA) {
    switch (f) {
    case 0:
        return 0;
    case 1:
        return 255;
    case 2:
        return srcA;
    case 3:
        return dstA;
    case 4:
        return 255 - srcA;
    case 5:
        return 255 - dstA;
    default:
        return 0;
    }
}

// Adding 127 rounds to nearest, and a factor of 255 returns the other value unchanged: 200 * 255
// gives 200.
inline uint8_t Mul255(uint32_t a, uint32_t b) {
    return uint8_t((a * b + 127) / 255);
}

// Largest h with h * h <= v (v >= 0).
inline int64_t ISqrt(int64_t v) {
    // The floating-point root can be off for large values, so the two loops settle the exact
    // integer: 10 gives 3.
    int64_t h = int64_t(std::sqrt(double(v)));
    while (h * h > v)
        --h;
    while ((h + 1) * (h + 1) <= v)
        ++h;
    return h;
}

// Integer division cuts toward zero, so each sign needs its own form: 17 gives 2 and -17 gives -1.
// FloorDiv16 gives 1 and -2 for the same inputs.
inline int CeilDiv16(int64_t a) {
    return int(a >= 0 ? (a + 15) / 16 : -((-a) / 16));
}
inline int FloorDiv16(int64_t a) {
    return int(a >= 0 ? a / 16 : -((-a + 15) / 16));
}

} // namespace

RenderResult DisplayListRenderer::Render(const uint32_t* words, uint32_t count,
                                         const ChipMemoryView& memory, BitmapHandle* handles,
                                         Frame& out, int width) {
    // Only kFrameHeight selects the turned layout; another width falls back to kFrameWidth. The
    // height follows from the fixed pixel count.
    width_ = width == kFrameHeight ? kFrameHeight : kFrameWidth;
    height_ = kFramePixels / width_;
    // The state starts afresh for each list, whereas the handle table belongs to the caller and is
    // changed in place.
    state_ = GraphicsState();
    savedCount_ = 0;
    primitive_ = 0;
    vertexCount_ = 0;
    memory_ = &memory;
    handles_ = handles;
    frame_ = &out;
    std::memset(out.rgba, 0, sizeof out.rgba);
    std::memset(out.stencil, 0, sizeof out.stencil);
    std::memset(out.tag, 0, sizeof out.tag);

    RenderResult result;
    uint32_t callStack[kCallDepth];
    int calls = 0;
    uint32_t pc = 0;
    // Control words count toward the budget as well. Only a DISPLAY word sets reachedDisplay;
    // running off the end, using up the budget, a CALL nested too deep or a RETURN without a CALL
    // stops the list without it.
    while (pc < count && result.wordsExecuted < kWordBudget) {
        uint32_t w = words[pc++];
        ++result.wordsExecuted;
        if (w >> 30 == 0) {
            uint32_t op = w >> 24;
            if (op == 0x00) { // DISPLAY
                result.reachedDisplay = true;
                break;
            }
            if (op == 0x1D) { // CALL
                if (calls == kCallDepth) break;
                // pc has already moved past the CALL, so the saved value is the word to resume at.
                // A target at or beyond count simply ends the loop.
                callStack[calls++] = pc;
                pc = w & 0xFFFF;
                continue;
            }
            if (op == 0x1E) { // JUMP
                pc = w & 0xFFFF;
                continue;
            }
            if (op == 0x24) { // RETURN
                if (calls == 0) break;
                pc = callStack[--calls];
                continue;
            }
        }
        Execute(w);
    }
    return result;
}

void DisplayListRenderer::Execute(uint32_t w) {
    GraphicsState& s = state_;
    // VERTEX2II carries its own handle and cell and leaves the current ones alone. Its coordinates
    // are whole pixels: 100 becomes 1600 before translation.
    if (w & 0x80000000u) { // VERTEX2II
        int32_t x = int32_t(w >> 21 & 0x1FF) * 16 + s.translateX;
        int32_t y = int32_t(w >> 12 & 0x1FF) * 16 + s.translateY;
        Vertex(x, y, uint8_t(w >> 7 & 0x1F), uint8_t(w & 0x7F));
        return;
    }
    if (w & 0x40000000u) { // VERTEX2F
        // vertexFormat is the number of fraction bits in the word. With 2 of them, a raw 10 means
        // 2.5 pixels; shift is 2 and the result 40 is again 2.5 in sixteenths. Multiplying avoids
        // a left shift of a negative number.
        int shift = 4 - s.vertexFormat;
        int32_t x = SignExtend(w >> 15, 15), y = SignExtend(w, 15);
        if (shift >= 0) {
            x *= 1 << shift;
            y *= 1 << shift;
        } else {
            x >>= -shift;
            y >>= -shift;
        }
        Vertex(x + s.translateX, y + s.translateY, s.handle, s.cell);
        return;
    }
    // Handle properties go to the handle selected at this moment, so the word that selects it must
    // come before them.
    BitmapHandle& h = handles_[s.handle];
    switch (w >> 24) {
    case 0x01:
        h.source = w & 0x3FFFFF;
        break;
    case 0x02:
        s.clearColor[0] = uint8_t(w >> 16);
        s.clearColor[1] = uint8_t(w >> 8);
        s.clearColor[2] = uint8_t(w);
        break;
    case 0x03:
        s.tag = uint8_t(w);
        break;
    case 0x04:
        s.color[0] = uint8_t(w >> 16);
        s.color[1] = uint8_t(w >> 8);
        s.color[2] = uint8_t(w);
        break;
    case 0x05:
        s.handle = uint8_t(w & 0x1F);
        break;
    case 0x06:
        s.cell = uint8_t(w & 0x7F);
        break;
    case 0x07:
        h.format = uint8_t(w >> 19 & 0x1F);
        // Only the low bits are replaced; the upper ones stay as opcode 0x28 left them. A stride
        // of 1100 is 76 here plus 1 in the upper field (1024), so going back to a small stride
        // needs the upper field cleared too.
        h.stride = uint16_t((h.stride & 0xC00) | (w >> 9 & 0x3FF));
        h.lines = uint16_t((h.lines & 0x600) | (w & 0x1FF));
        break;
    case 0x08:
        h.filter = uint8_t(w >> 20 & 1);
        h.wrapX = uint8_t(w >> 19 & 1);
        h.wrapY = uint8_t(w >> 18 & 1);
        // Sizes are split the same way at 9 bits: 800 is 288 here plus 1 in the upper field of
        // opcode 0x29.
        h.width = uint16_t((h.width & 0x600) | (w >> 9 & 0x1FF));
        h.height = uint16_t((h.height & 0x600) | (w & 0x1FF));
        break;
    case 0x09:
        s.alphaFunc = uint8_t(w >> 8 & 7);
        s.alphaRef = uint8_t(w);
        break;
    case 0x0A:
        s.stencilFunc = uint8_t(w >> 16 & 0xF);
        s.stencilRef = uint8_t(w >> 8);
        s.stencilMask = uint8_t(w);
        break;
    case 0x0B:
        s.blendSrc = uint8_t(w >> 3 & 7);
        s.blendDst = uint8_t(w & 7);
        break;
    case 0x0C:
        s.stencilFail = uint8_t(w >> 3 & 7);
        s.stencilPass = uint8_t(w & 7);
        break;
    case 0x0D:
        s.pointSize = int32_t(w & 0x1FFF);
        break;
    case 0x0E:
        s.lineWidth = int32_t(w & 0xFFF);
        break;
    case 0x0F:
        s.clearColor[3] = uint8_t(w);
        break;
    case 0x10:
        s.color[3] = uint8_t(w);
        break;
    case 0x11:
        s.clearStencil = uint8_t(w);
        break;
    case 0x12:
        s.clearTag = uint8_t(w);
        break;
    case 0x13:
        s.stencilWriteMask = uint8_t(w);
        break;
    case 0x14:
        s.tagMask = (w & 1) != 0;
        break;
    case 0x15:
    case 0x16:
    case 0x18:
    case 0x19:
        // The slots 0 to 5 hold A to F in opcode order. A, B, D and E are 17-bit factors, while
        // the offsets C and F below have 24 bits.
        s.transform[(w >> 24) - 0x15] = SignExtend(w, 17);
        break;
    case 0x17:
    case 0x1A:
        s.transform[(w >> 24) - 0x15] = SignExtend(w, 24);
        break;
    case 0x1B:
        s.scissorX = int32_t(w >> 11 & 0x7FF);
        s.scissorY = int32_t(w & 0x7FF);
        break;
    case 0x1C:
        s.scissorW = int32_t(w >> 12 & 0xFFF);
        s.scissorH = int32_t(w & 0xFFF);
        break;
    case 0x1F:
        // Counting restarts so that a line or rectangle cannot pair with a vertex from before this
        // word.
        primitive_ = w & 0xF;
        vertexCount_ = 0;
        break;
    case 0x20:
        s.colorMask = uint8_t(w & 0xF);
        break;
    case 0x21:
        // With primitive 0, Vertex still records positions but draws nothing.
        primitive_ = 0;
        vertexCount_ = 0;
        break;
    case 0x22:
        // A save beyond kContextDepth is dropped, as is a restore with nothing saved. The copy
        // covers the graphics state only: bitmap handles, the primitive and the vertex count are
        // not brought back.
        if (savedCount_ < kContextDepth) saved_[savedCount_++] = s;
        break;
    case 0x23:
        if (savedCount_ > 0) s = saved_[--savedCount_];
        break;
    case 0x26:
        ClearBuffers(w);
        break;
    case 0x27:
        // Values 5 to 7 count as 4, which keeps the VERTEX2F shift from going below 0.
        s.vertexFormat = uint8_t(std::min<uint32_t>(w & 7, 4));
        break;
    case 0x28:
        h.stride = uint16_t((h.stride & 0x3FF) | (w >> 2 & 3) << 10);
        h.lines = uint16_t((h.lines & 0x1FF) | (w & 3) << 9);
        break;
    case 0x29:
        h.width = uint16_t((h.width & 0x1FF) | (w >> 2 & 3) << 9);
        h.height = uint16_t((h.height & 0x1FF) | (w & 3) << 9);
        break;
    case 0x2A:
        s.paletteSource = w & 0x3FFFFF;
        break;
    case 0x2B:
        // Translation is added when a vertex is decoded, so it affects only the vertices that
        // follow.
        s.translateX = SignExtend(w, 17);
        break;
    case 0x2C:
        s.translateY = SignExtend(w, 17);
        break;
    default:
        break; // NOP, MACRO and the edge strips' words draw nothing here
    }
}

void DisplayListRenderer::ClearBuffers(uint32_t w) {
    int x0, y0, x1, y1;
    const GraphicsState& s = state_;
    // ClipBox expects inclusive bounds, hence the - 1: scissorX 10 with width 5 ends at pixel 14
    // and yields the range 10 to 15, end excluded. An empty scissor clears nothing.
    if (!ClipBox(s.scissorX * 16, s.scissorY * 16, (s.scissorX + s.scissorW - 1) * 16,
                 (s.scissorY + s.scissorH - 1) * 16, x0, y0, x1, y1))
        return;
    bool c = w & 4, st = w & 2, t = w & 1;
    if (s.colorMask == 0xF) {
        // The common whole-pixel clear: whole rows at a time.
        for (int y = y0; y < y1; ++y) {
            const int row = y * width_;
            if (c) {
                uint8_t* p = &frame_->rgba[(row + x0) * 4];
                for (int x = x0; x < x1; ++x, p += 4)
                    std::memcpy(p, s.clearColor, 4);
            }
            if (st) std::memset(&frame_->stencil[row + x0], s.clearStencil, size_t(x1 - x0));
            if (t) std::memset(&frame_->tag[row + x0], s.clearTag, size_t(x1 - x0));
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int i = y * width_ + x;
            if (c) {
                uint8_t* p = &frame_->rgba[i * 4];
                // Bit 3 of the mask is red and bit 0 alpha, the reverse of the byte order, hence 3
                // - k: a mask of 8 writes p[0] only.
                for (int k = 0; k < 4; ++k)
                    if (s.colorMask >> (3 - k) & 1) p[k] = s.clearColor[k];
            }
            if (st) frame_->stencil[i] = s.clearStencil;
            if (t) frame_->tag[i] = s.clearTag;
        }
    }
}

// Lines and rectangles need two points, so the previous vertex is kept in lastX_, lastY_. Pairs
// are drawn on every second vertex, while a strip draws from the second one on, each time from the
// point before.
void DisplayListRenderer::Vertex(int32_t x16, int32_t y16, uint8_t handle, uint8_t cell) {
    ++vertexCount_;
    switch (primitive_) {
    case 1:
        DrawBitmap(x16, y16, handle, cell);
        break;
    case 2:
        DrawPoint(x16, y16);
        break;
    case 3:
        if (vertexCount_ % 2 == 0) DrawLine(lastX_, lastY_, x16, y16);
        break;
    case 4:
        if (vertexCount_ > 1) DrawLine(lastX_, lastY_, x16, y16);
        break;
    case 9:
        if (vertexCount_ % 2 == 0) DrawRect(lastX_, lastY_, x16, y16);
        break;
    default:
        break;
    }
    // Stored only after drawing, because the cases above still need the previous position.
    lastX_ = x16;
    lastY_ = y16;
}

// Turns inclusive bounds in 1/16 pixel into a pixel range with the end excluded, cut to the
// scissor and the frame. Bounds 17 to 40 give 2 to 3, so just pixel 2 at position 32. The callers
// index the frame without further checks and rely on this cut; on false the range is empty and
// must not be drawn.
bool DisplayListRenderer::ClipBox(int32_t minX16, int32_t minY16, int32_t maxX16, int32_t maxY16,
                                  int& x0, int& y0, int& x1, int& y1) const {
    const GraphicsState& s = state_;
    // Pixel centres sit on whole pixel coordinates: pixel p is at p * 16.
    auto ceilDiv = [](int32_t a) { return a >= 0 ? (a + 15) / 16 : -((-a) / 16); };
    auto floorDiv = [](int32_t a) { return a >= 0 ? a / 16 : -((-a + 15) / 16); };
    x0 = std::max({ceilDiv(minX16), int(s.scissorX), 0});
    y0 = std::max({ceilDiv(minY16), int(s.scissorY), 0});
    x1 = std::min({floorDiv(maxX16) + 1, int(s.scissorX + s.scissorW), width_});
    y1 = std::min({floorDiv(maxY16) + 1, int(s.scissorY + s.scissorH), height_});
    return x0 < x1 && y0 < y1;
}

void DisplayListRenderer::Fragment(int index, const uint8_t src[4]) {
    const GraphicsState& s = state_;
    // This shortcut must give the same result as the general path below for these settings.
    // stencilPass 1 keeps the value, and the stencil test passes whatever is stored, so that plane
    // needs no access.
    if (s.alphaFunc == 7 && s.stencilFunc == 7 && s.stencilPass == 1 && s.colorMask == 0xF &&
        s.blendSrc == 2 && s.blendDst == 4) {
        // Default state: plain source-over, no test, no stencil change.
        uint8_t* dst = &frame_->rgba[index * 4];
        const uint32_t a = src[3];
        if (a == 255) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        } else if (a != 0) {
            // Alpha is blended by the same formula as the colours. Source 200 with alpha 128 over
            // 100 gives (25600 + 12700 + 127) / 255 = 150.
            for (int k = 0; k < 4; ++k)
                dst[k] = uint8_t((src[k] * a + dst[k] * (255 - a) + 127) / 255);
        }
        // The tag is written even for alpha 0; a transparent pixel is kept from tagging only by
        // the alpha or stencil test.
        if (s.tagMask) frame_->tag[index] = s.tag;
        return;
    }
    // A failed alpha test leaves before the stencil is touched, whereas a failed stencil test
    // still stores its stencilFail result.
    if (!Compare(s.alphaFunc, src[3], s.alphaRef)) return;
    uint8_t& stencil = frame_->stencil[index];
    bool pass = Compare(s.stencilFunc, s.stencilRef & s.stencilMask, stencil & s.stencilMask);
    uint8_t updated = StencilApply(pass ? s.stencilPass : s.stencilFail, stencil, s.stencilRef);
    // Bits outside the write mask keep their old value.
    stencil = uint8_t((stencil & ~s.stencilWriteMask) | (updated & s.stencilWriteMask));
    if (!pass) return;
    uint8_t* dst = &frame_->rgba[index * 4];
    if (s.blendSrc == 2 && s.blendDst == 4 && src[3] == 255 && s.colorMask == 0xF) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
    } else {
        uint32_t fs = BlendFactor(s.blendSrc, src[3], dst[3]);
        uint32_t fd = BlendFactor(s.blendDst, src[3], dst[3]);
        for (int k = 0; k < 4; ++k) {
            if (!(s.colorMask >> (3 - k) & 1)) continue;
            // Two factors of 255 can exceed the range: 200 over 100 sums to 300 and is held at
            // 255.
            uint32_t v = (src[k] * fs + dst[k] * fd + 127) / 255;
            dst[k] = uint8_t(v > 255 ? 255 : v);
        }
    }
    if (s.tagMask) frame_->tag[index] = s.tag;
}

// pointSize acts as the radius. Each row is solved for its span of covered pixels, so no pixel
// needs its own distance test.
void DisplayListRenderer::DrawPoint(int32_t cx, int32_t cy) {
    int32_t r = state_.pointSize;
    int x0, y0, x1, y1;
    if (!ClipBox(cx - r, cy - r, cx + r, cy + r, x0, y0, x1, y1)) return;
    int64_t r2 = int64_t(r) * r;
    for (int y = y0; y < y1; ++y) {
        int64_t dy = int64_t(y) * 16 - cy;
        // Rows beyond the radius are skipped, which also keeps the argument of ISqrt from going
        // negative.
        if (dy * dy > r2) continue;
        // Pixels of this row with (16x - cx)^2 <= r^2 - dy^2.
        int64_t half = ISqrt(r2 - dy * dy);
        // Both ends are inclusive: cx = 100 with half = 40 covers 60 to 140, so pixels 4 to 8.
        int xa = std::max(x0, CeilDiv16(cx - half)), xb = std::min(x1 - 1, FloorDiv16(cx + half));
        for (int x = xa; x <= xb; ++x)
            Fragment(y * width_ + x, state_.color);
    }
}

// Draws the pixels whose distance to the segment is at most lineWidth, which gives round ends.
// Every pixel in the clipped box is tested, so a long diagonal costs far more than the pixels it
// covers.
void DisplayListRenderer::DrawLine(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    int32_t r = state_.lineWidth;
    int x0, y0, x1, y1;
    if (!ClipBox(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r,
                 std::max(ay, by) + r, x0, y0, x1, y1))
        return;
    double vx = bx - ax, vy = by - ay;
    double len2 = vx * vx + vy * vy;
    double r2 = double(r) * r;
    for (int y = y0; y < y1; ++y) {
        double py = double(y) * 16 - ay;
        for (int x = x0; x < x1; ++x) {
            double px = double(x) * 16 - ax;
            // t is the position of the nearest point along the segment, held between its ends.
            // Equal end points would divide by 0; t = 0 then draws a disc around the point.
            double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            double dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= r2) Fragment(y * width_ + x, state_.color);
        }
    }
}

// The corners may come in either order. lineWidth extends the rectangle outward on all sides and
// rounds its corners.
void DisplayListRenderer::DrawRect(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    int32_t r = state_.lineWidth;
    int32_t minX = std::min(ax, bx), maxX = std::max(ax, bx);
    int32_t minY = std::min(ay, by), maxY = std::max(ay, by);
    int x0, y0, x1, y1;
    if (!ClipBox(minX - r, minY - r, maxX + r, maxY + r, x0, y0, x1, y1)) return;
    int64_t r2 = int64_t(r) * r;
    for (int y = y0; y < y1; ++y) {
        int64_t py = int64_t(y) * 16;
        // Distance of the row above or below the rectangle, 0 within it, where the span is widened
        // by the full radius. With r = 80 and dy = 48 the widening shrinks to 64, one pixel less
        // on each side.
        int64_t dy = py < minY ? minY - py : (py > maxY ? py - maxY : 0);
        if (dy * dy > r2) continue;
        // Pixels whose distance beyond [minX, maxX] is within the rounding.
        int64_t half = ISqrt(r2 - dy * dy);
        int xa = std::max(x0, CeilDiv16(minX - half)),
            xb = std::min(x1 - 1, FloorDiv16(maxX + half));
        for (int x = xa; x <= xb; ++x)
            Fragment(y * width_ + x, state_.color);
    }
}

void DisplayListRenderer::DrawBitmap(int32_t vx, int32_t vy, uint8_t handle, uint8_t cell) {
    const BitmapHandle& h = handles_[handle];
    BitmapSampler sampler;
    // An undrawable format or data outside chip memory skips the bitmap without affecting the rest
    // of the list.
    if (!sampler.Setup(h, cell, state_.paletteSource, *memory_)) return;
    int32_t w = h.width ? h.width : 2048, ht = h.height ? h.height : 2048;
    int x0, y0, x1, y1;
    // The box covers pixels p with vx <= 16p < vx + 16w.
    if (!ClipBox(vx, vy, vx + w * 16 - 1, vy + ht * 16 - 1, x0, y0, x1, y1)) return;
    const int32_t* t = state_.transform;
    const uint8_t* color = state_.color;
    // Multiplying by 255 changes nothing, so plain white can skip the step for every pixel.
    bool white = color[0] == 255 && color[1] == 255 && color[2] == 255 && color[3] == 255;
    for (int y = y0; y < y1; ++y) {
        // The added 8 is half a pixel. With A = 256 and the other terms 0, the first column has ox
        // = 8 and u = 2048, exactly the centre of texel 0, so an unscaled bitmap stays sharp under
        // the bilinear filter.
        int64_t oy = int64_t(y) * 16 - vy + 8; // pixel centre below the corner, 1/16 px
        for (int x = x0; x < x1; ++x) {
            int64_t ox = int64_t(x) * 16 - vx + 8;
            // A..F map screen offsets to texels in 1/256; offsets are in 1/16,
            // so u, v come out in 1/4096 texel.
            int64_t u = t[0] * ox + t[1] * oy + int64_t(t[2]) * 16;
            // The products are formed in 64 bits. F is in 1/256 texel and is multiplied by 16 to
            // reach the same 1/4096 unit.
            int64_t v = t[3] * ox + t[4] * oy + int64_t(t[5]) * 16;
            uint8_t texel[4];
            sampler.Sample(u, v, texel);
            if (!white)
                for (int k = 0; k < 4; ++k)
                    texel[k] = Mul255(texel[k], color[k]);
            // Samples beyond the bitmap's border arrive as transparent texels and still pass
            // through here, so they can change tag and stencil.
            Fragment(y * width_ + x, texel);
        }
    }
}

// The steps run in a fixed order: mirror, quarter turn, half turn. Rotate_ToLogical undoes them in
// reverse, so a change here needs its counterpart there. With rotate 2, logical (0, 0) lands at
// panel (0, kFrameHeight - 1).
void Rotate_ToPanel(uint32_t rotate, int x, int y, int& panelX, int& panelY) {
    if (rotate & 4) x = Rotate_LogicalWidth(rotate) - 1 - x; // mirror the logical picture
    if (rotate & 2) {                                        // quarter turn
        const int t = x;
        x = y;
        y = kFrameHeight - 1 - t;
    }
    if (rotate & 1) { // half turn
        x = kFrameWidth - 1 - x;
        y = kFrameHeight - 1 - y;
    }
    panelX = x;
    panelY = y;
}

void Rotate_ToLogical(uint32_t rotate, int panelX, int panelY, int& x, int& y) {
    x = panelX;
    y = panelY;
    if (rotate & 1) {
        x = kFrameWidth - 1 - x;
        y = kFrameHeight - 1 - y;
    }
    if (rotate & 2) {
        const int t = y;
        y = x;
        x = kFrameHeight - 1 - t;
    }
    // The mirror comes last because it works on logical coordinates, which exist only once the
    // turns are undone.
    if (rotate & 4) x = Rotate_LogicalWidth(rotate) - 1 - x;
}

// The mapping is linear, so three probes give the start and the two index steps, and no pixel
// needs its own call of Rotate_ToPanel. logical and panel must be different frames, as writing in
// place would overwrite pixels not yet read.
void Frame_ToPanel(const Frame& logical, Frame& panel, uint32_t rotate) {
    const int width = Rotate_LogicalWidth(rotate), height = Rotate_LogicalHeight(rotate);
    // Where logical (0, 0) lands and how a step along x and along y moves on the panel.
    int ox, oy, ax, ay, bx, by;
    Rotate_ToPanel(rotate, 0, 0, ox, oy);
    Rotate_ToPanel(rotate, 1, 0, ax, ay);
    Rotate_ToPanel(rotate, 0, 1, bx, by);
    // Steps are differences of panel indices and may be negative: the half turn alone gives -1
    // along x and -kFrameWidth along y.
    const int stepX = (ay - oy) * kFrameWidth + (ax - ox);
    const int stepY = (by - oy) * kFrameWidth + (bx - ox);
    int i = 0;
    for (int y = 0; y < height; ++y) {
        // i runs straight through the logical picture, while j is set anew for each row and then
        // advances by stepX.
        int j = oy * kFrameWidth + ox + y * stepY;
        for (int x = 0; x < width; ++x, ++i, j += stepX) {
            std::memcpy(&panel.rgba[j * 4], &logical.rgba[i * 4], 4);
            panel.stencil[j] = logical.stencil[i];
            panel.tag[j] = logical.tag[i];
        }
    }
}

} // namespace simrender
