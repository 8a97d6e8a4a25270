// Bitmap assets: static descriptions, lazy loading into graphics memory,
// hardware bitmap handles re-validated every frame (handle 15 is the
// co-processor's scratch and only a fall-back), ROM font binding, and the
// drawing operations built on them.
#pragma once

#include <cstdint>

struct BitmapInfo {
    int32_t width;
    int32_t height; // of one cell
    int32_t stride;
    int32_t format; // chip format, or BITMAP_TWO_LAYER / BITMAP_JPEG / BITMAP_PNG
    int32_t size;   // bytes of graphics memory to reserve
    const char* file;
    uint32_t allocation; // GpuAlloc handle, 64 = none
    int32_t handle;      // last handle bound, -1 = none
    const char* paletteFile;
    uint32_t paletteAllocation;
    const char* secondFile; // loaded at address + size / 2
    BitmapInfo* layer;      // colour layer drawn with this one
    uint8_t compressed;
    uint8_t persistent;
    uint8_t layerCellOffset;
    uint8_t pad;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(BitmapInfo) == 52, "BitmapInfo must be 52 bytes on the 32-bit target");
#endif

struct BitmapCell {
    BitmapInfo* info;
    int32_t cell;
};

constexpr int32_t BITMAP_ARGB1555 = 0;
constexpr int32_t BITMAP_L1 = 1;
constexpr int32_t BITMAP_RGB565 = 7;
constexpr int32_t BITMAP_PALETTED565 = 14;
constexpr int32_t BITMAP_PALETTED4444 = 15;
constexpr int32_t BITMAP_PALETTED8 = 16;
constexpr int32_t BITMAP_TWO_LAYER = 129;
constexpr int32_t BITMAP_JPEG = 145;
constexpr int32_t BITMAP_PNG = 146;

constexpr uint8_t BITMAP_NO_HANDLE = 255;
constexpr uint8_t BITMAP_SCRATCH_HANDLE = 15;

struct BitmapSize {
    int32_t width, height;
};

struct BitmapPlacement {
    int32_t x, y, width, height; // offset in the box and displayed size
};

// The description of an uncompressed one-cell ARGB1555 picture of
// width x height pixels in `file`: not loaded yet (no allocation, no handle),
// no palette, no second file, no layer, and kept loaded once it is.
BitmapInfo Bitmap_Argb1555(int32_t width, int32_t height, const char* file);

// Clears the handle table and the font map (before the first frame).
void Bitmap_ResetHandles();

int32_t Bitmap_Load(BitmapInfo* info);
int32_t Bitmap_LoadPalette(BitmapInfo* info);
void Bitmap_Preload(BitmapInfo* info);
uint8_t Bitmap_BindHandle(BitmapInfo* info);
int Font_BindHandle(int font);
void Bitmap_SelectCell(uint8_t handle, int32_t cell);
void Bitmap_DrawCell(int32_t x, int32_t y, uint8_t handle, int32_t cell);
void Bitmap_SetDrawSize(uint8_t handle, int32_t width, int32_t height, bool bilinear = false);
void Bitmap_Draw(int32_t x, int32_t y, BitmapInfo* info, int32_t cell, uint32_t argb);
// Scale and translation in signed 16.16.
void Bitmap_DrawScaled(int32_t x, int32_t y, BitmapInfo* info, int32_t cell, uint32_t argb,
                       int32_t scaleX, int32_t scaleY, int32_t translateX, int32_t translateY,
                       int32_t boxWidth, int32_t boxHeight);
void Bitmap_DrawInBox(BitmapInfo* info, int32_t cell, uint32_t argb, int32_t boxX, int32_t boxY,
                      int32_t boxWidth, int32_t boxHeight, BitmapPlacement shown, uint8_t alphaRef);

// mode 0 natural, 1 cover, 2 fit, 3 stretch.
BitmapSize Bitmap_FitSize(BitmapSize box, BitmapSize natural, int mode);
// alignment bits 0-1 horizontal, 2-3 vertical: 0 start, 1 centre, 2 end, 3 fill.
BitmapPlacement Bitmap_Align(BitmapSize box, BitmapSize displayed, int alignment);
