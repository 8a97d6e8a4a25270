// Renders a display list into a Frame in one pass over its words.  Nothing
// is allocated: the state, the context stack and the call stack live in the
// renderer object, which the model keeps for its lifetime.
#pragma once

#include "BitmapHandle.h"
#include "ChipMemoryView.h"
#include "Frame.h"
#include "GraphicsState.h"

#include <cstdint>

namespace simrender {

struct RenderResult {
    uint32_t wordsExecuted = 0;
    bool reachedDisplay = false; // false: the list ran off its end or hit the word budget
};

class DisplayListRenderer {
  public:
    // words: the list (2048 words of RAM_DL); handles: the chip's bitmap
    // handle table, changed by the list's BITMAP_* instructions.  The picture
    // is drawn on a logical screen `width` pixels wide (kFrameWidth, or
    // kFrameHeight in portrait) and kFramePixels / width high, stored
    // row-major in `out`.
    RenderResult Render(const uint32_t* words, uint32_t count, const ChipMemoryView& memory,
                        BitmapHandle* handles, Frame& out, int width = kFrameWidth);

  private:
    static constexpr int kContextDepth = 16;
    static constexpr int kCallDepth = 4;

    void Execute(uint32_t w);
    void Vertex(int32_t x16, int32_t y16, uint8_t handle, uint8_t cell);
    void ClearBuffers(uint32_t w);
    void DrawPoint(int32_t x16, int32_t y16);
    void DrawLine(int32_t ax, int32_t ay, int32_t bx, int32_t by);
    void DrawRect(int32_t ax, int32_t ay, int32_t bx, int32_t by);
    void DrawBitmap(int32_t x16, int32_t y16, uint8_t handle, uint8_t cell);
    // Clipped pixel box [x0, x1) x [y0, y1) from a shape's extent in 1/16 px.
    bool ClipBox(int32_t minX16, int32_t minY16, int32_t maxX16, int32_t maxY16, int& x0, int& y0,
                 int& x1, int& y1) const;
    void Fragment(int index, const uint8_t src[4]);

    GraphicsState state_;
    GraphicsState saved_[kContextDepth];
    int savedCount_ = 0;
    uint32_t primitive_ = 0;
    int vertexCount_ = 0; // vertices since BEGIN
    int32_t lastX_ = 0, lastY_ = 0;
    const ChipMemoryView* memory_ = nullptr;
    BitmapHandle* handles_ = nullptr;
    Frame* frame_ = nullptr;
    int width_ = kFrameWidth;
    int height_ = kFrameHeight;
};

} // namespace simrender
