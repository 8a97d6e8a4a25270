/*
 * Drops display-list state words that would repeat what the current context level already holds.
 * Each setter compares its value with the cached level and emits through Gfx_EmitDl only on a
 * change, while save and restore move both the chip's stack and the cached one. The scissor is
 * kept outside the levels and is emitted without a comparison, so callers put it back themselves.
 * Call Dl_Reset when a new display list begins, or words the new list needs would be skipped.
 */
#include "DlState.h"

#include "DlWords.h"
#include "GfxContext.h"

namespace {

DlState g_state;
bool g_cacheEnabled = true;

// The value is stored even with the cache off, so switching it back on compares against what was
// last sent.
template <typename T> bool Changes(T& cached, T value) {
    if (g_cacheEnabled && cached == value) return false;
    cached = value;
    return true;
}

void EmitScissor(DlRect r) {
    Gfx_EmitDl(dl::ScissorXY(r.x, r.y));
    Gfx_EmitDl(dl::ScissorSize(r.width, r.height));
}

} // namespace

DlState* Dl_State() {
    return &g_state;
}

void Dl_SetCacheEnabled(bool enabled) {
    g_cacheEnabled = enabled;
}

void Dl_Reset() {
    // Handle 255 is outside the chip's 0-31, so the first Dl_BitmapHandle of a list goes out even
    // for handle 0.
    g_state.levels[0] = DlLevel{0, 0xFFFFFF, 255, 255, 0, 0, 4};
    g_state.depth = 0;
    for (auto& used : g_state.handleUsed)
        used = 0;
    g_state.scissor = DlRect{0, 0, kScreenWidth, kScreenHeight};
}

void Dl_ColorRgb(uint32_t rgb) {
    // Callers may pass alpha in the top byte; left in, it would make equal colours look changed.
    rgb &= 0xFFFFFF;
    if (Changes(Dl_Current()->color, rgb)) Gfx_EmitDl(dl::ColorRgb(rgb));
}

void Dl_ColorA(uint8_t alpha) {
    if (Changes(Dl_Current()->alpha, alpha)) Gfx_EmitDl(dl::ColorA(alpha));
}

void Dl_ColorArgb(uint32_t argb) {
    Dl_ColorRgb(argb & 0xFFFFFF);
    Dl_ColorA(static_cast<uint8_t>(argb >> 24));
}

void Dl_BitmapHandle(uint8_t handle) {
    if (Changes(Dl_Current()->handle, handle)) Gfx_EmitDl(dl::BitmapHandle(handle));
}

void Dl_Cell(uint8_t cell) {
    if (Changes(Dl_Current()->cell, cell)) Gfx_EmitDl(dl::Cell(cell));
}

void Dl_VertexFormat(uint32_t format) {
    if (Changes(Dl_Current()->vertexFormat, format)) Gfx_EmitDl(dl::VertexFormat(format));
}

void Dl_PaletteSource(uint32_t addr) {
    if (Changes(Dl_Current()->paletteSource, addr)) Gfx_EmitDl(dl::PaletteSource(addr));
}

void Dl_Save() {
    Gfx_EmitDl(dl::SaveContext());
    if (g_state.depth < kDlMaxDepth) {
        g_state.levels[g_state.depth + 1] = g_state.levels[g_state.depth];
        ++g_state.depth;
    }
}

void Dl_Restore() {
    Gfx_EmitDl(dl::RestoreContext());
    if (g_state.depth > 0) --g_state.depth;
}

DlRect Dl_Intersect(DlRect a, DlRect b) {
    int16_t left = a.x > b.x ? a.x : b.x;
    int16_t top = a.y > b.y ? a.y : b.y;
    int16_t rightA = static_cast<int16_t>(a.x + a.width),
            rightB = static_cast<int16_t>(b.x + b.width);
    int16_t bottomA = static_cast<int16_t>(a.y + a.height),
            bottomB = static_cast<int16_t>(b.y + b.height);
    int16_t right = rightA < rightB ? rightA : rightB;
    int16_t bottom = bottomA < bottomB ? bottomA : bottomB;
    // Disjoint rectangles give an empty scissor, not a negative size that the
    // 12-bit field would turn into a huge one.
    int16_t width = right > left ? static_cast<int16_t>(right - left) : 0;
    int16_t height = bottom > top ? static_cast<int16_t>(bottom - top) : 0;
    return DlRect{left, top, width, height};
}

DlRect Dl_ScissorPush(DlRect rect) {
    DlRect previous = g_state.scissor;
    // {60, 50, 100, 100} against {0, 0, 100, 100} narrows to {60, 50, 40, 50}.
    DlRect narrowed = Dl_Intersect(rect, previous);
    EmitScissor(narrowed);
    g_state.scissor = narrowed;
    return previous;
}

void Dl_ScissorSet(DlRect rect) {
    EmitScissor(rect);
    g_state.scissor = rect;
}

bool Rect_Visible(DlRect r) {
    const DlRect& s = g_state.scissor;
    // Sums are taken as int, so they cannot wrap at 16 bits; a rectangle that only touches an edge
    // is not visible.
    return r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height &&
           s.y < r.y + r.height;
}
