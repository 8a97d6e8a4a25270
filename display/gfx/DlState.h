// Host-side copy of the graphics state already sent in the current display
// list, so that state words go on the bus only when a value changes.  It
// follows the chip's SAVE_CONTEXT/RESTORE_CONTEXT stack.
#pragma once

#include <cstdint>

struct DlLevel {
    uint32_t paletteSource;
    uint32_t color; // 0xRRGGBB
    uint8_t alpha;
    uint8_t handle; // 255: none
    uint8_t cell;
    uint8_t pad;
    uint32_t vertexFormat;
};
static_assert(sizeof(DlLevel) == 16, "one cached level is 16 bytes");

struct DlRect {
    int16_t x, y, width, height;
};

constexpr int kDlMaxDepth = 4;

struct DlState {
    DlLevel levels[kDlMaxDepth + 1];
    uint8_t depth;
    uint8_t handleUsed[32]; // per bitmap handle: bound or re-validated this frame
    DlRect scissor;
};

DlState* Dl_State();
inline DlLevel* Dl_Current() {
    return &Dl_State()->levels[Dl_State()->depth];
}

void Dl_Reset();
void Dl_ColorRgb(uint32_t rgb);
void Dl_ColorA(uint8_t alpha);
void Dl_ColorArgb(uint32_t argb);
void Dl_BitmapHandle(uint8_t handle);
void Dl_Cell(uint8_t cell);
void Dl_VertexFormat(uint32_t format);
void Dl_PaletteSource(uint32_t addr);
void Dl_Save();
void Dl_Restore();

// Narrows the scissor to its intersection with the rectangle; returns the
// scissor it replaced, for Dl_ScissorSet.
DlRect Dl_ScissorPush(DlRect rect);
void Dl_ScissorSet(DlRect rect);
DlRect Dl_Intersect(DlRect a, DlRect b);
bool Rect_Visible(DlRect rect);

// With the cache off every setter emits its word (for measuring what the
// cache saves); on by default.
void Dl_SetCacheEnabled(bool enabled);
