// Texel fetch for every bitmap format the renderer draws.  A sampler is set
// up once per drawn bitmap (source span, palette span, wrap, filter) and then
// asked for one screen pixel at a time.
#pragma once

#include "BitmapHandle.h"

#include <cstdint>

namespace simrender {

struct BitmapSampler {
    const uint8_t* texels = nullptr;  // cell base, stride * lines bytes
    const uint8_t* palette = nullptr; // for the paletted formats, at PALETTE_SOURCE
    uint8_t format = 0;
    int stride = 0;
    int texWidth = 0; // texels per line the layout holds
    int texHeight = 0;
    bool repeatX = false, repeatY = false;
    bool bilinear = false;

    // Prepares from a handle; false when the format is not drawable or the
    // texels (or palette) are not in chip memory.
    template <typename Memory>
    bool Setup(const BitmapHandle& h, uint8_t cell, uint32_t paletteSource, const Memory& mem);

    // Texel at integer coordinates, wrap applied; straight (not premultiplied)
    // RGBA with L formats as white of alpha L.
    void Fetch(int tx, int ty, uint8_t out[4]) const;

    // Sample at u, v in 1/4096 texel: the texel centre of (i, j) is at
    // (i * 4096 + 2048, j * 4096 + 2048).
    void Sample(int64_t u, int64_t v, uint8_t out[4]) const;
};

template <typename Memory>
bool BitmapSampler::Setup(const BitmapHandle& h, uint8_t cell, uint32_t paletteSource,
                          const Memory& mem) {
    int bpp = Bitmap_BitsPerPixel(h.format);
    if (bpp == 0 || h.stride == 0 || h.lines == 0) return false;
    format = h.format;
    stride = h.stride;
    texWidth = stride * 8 / bpp;
    texHeight = h.lines;
    repeatX = h.wrapX != 0;
    repeatY = h.wrapY != 0;
    bilinear = h.filter != 0;
    uint32_t bytes = uint32_t(stride) * uint32_t(texHeight);
    uint32_t base = (h.source + uint32_t(cell) * bytes) & 0x3FFFFF;
    texels = mem.Span(base, bytes);
    if (!texels) return false;
    palette = nullptr;
    if (format == kPaletted565 || format == kPaletted4444 || format == kPaletted8) {
        // PALETTED8 reads one byte of each 4-byte entry: up to 4 * 255 + 1.
        palette = mem.Span(paletteSource & 0x3FFFFF, format == kPaletted8 ? 1021 : 512);
        if (!palette) return false;
    }
    return true;
}

} // namespace simrender
