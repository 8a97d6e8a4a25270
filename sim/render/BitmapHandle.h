// Properties of one bitmap handle as BITMAP_SOURCE, _LAYOUT(_H) and _SIZE(_H)
// set them.  The 32 handles are chip state that outlives a display list (a
// font bound once stays bound), so the model keeps the table and hands it to
// every render.
#pragma once

#include <cstdint>

namespace simrender {

enum BitmapFormat : uint8_t {
    kArgb1555 = 0,
    kL1 = 1,
    kL4 = 2,
    kL8 = 3,
    kRgb332 = 4,
    kArgb2 = 5,
    kArgb4 = 6,
    kRgb565 = 7,
    kPaletted565 = 14,
    kPaletted4444 = 15,
    kPaletted8 = 16,
    kL2 = 17,
};

constexpr int kBitmapHandles = 32;

struct BitmapHandle {
    uint32_t source = 0; // 22-bit chip address of cell 0
    uint8_t format = kArgb1555;
    uint16_t stride = 0; // bytes per line, 12 bits with _H
    uint16_t lines = 0;  // layout height, 11 bits with _H
    uint8_t filter = 0;  // 0 nearest, 1 bilinear
    uint8_t wrapX = 0;   // 0 border, 1 repeat
    uint8_t wrapY = 0;
    uint16_t width = 0; // drawn size, 11 bits with _H; 0 stands for 2048
    uint16_t height = 0;
};

// Bits per texel of a format; 0 for a format the renderer does not draw.
int Bitmap_BitsPerPixel(uint8_t format);

} // namespace simrender
