/*
 * Turns packed bitmap memory into 8-bit RGBA texels, single or bilinearly filtered. Sample splits
 * fixed-point coordinates into texel numbers and fractions and calls Fetch once or four times;
 * Fetch wraps the coordinates, finds the line and unpacks the format. Both only read the sampler's
 * fields, so a successful Setup must come first: it makes sure the spans behind texels and palette
 * are long enough for the coordinates that Wrap lets through.
 */
#include "BitmapSampler.h"

namespace simrender {

// Setup derives the texels per line from this number, so it must agree with how Fetch addresses
// the format; too small a value would let Fetch read beyond the line. A 0 makes Setup refuse the
// bitmap.
int Bitmap_BitsPerPixel(uint8_t format) {
    switch (format) {
    case kL1:
        return 1;
    case kL2:
        return 2;
    case kL4:
        return 4;
    case kL8:
    case kRgb332:
    case kArgb2:
    case kPaletted565:
    case kPaletted4444:
    case kPaletted8:
        return 8;
    case kArgb1555:
    case kArgb4:
    case kRgb565:
        return 16;
    default:
        return 0;
    }
}

namespace {

// The top bits are repeated below so that full scale reaches 255: 31 gives 248 + 7 = 255, and 16
// gives 128 + 4 = 132.
inline uint8_t Expand5(uint32_t v) {
    return uint8_t(v << 3 | v >> 2);
}
inline uint8_t Expand6(uint32_t v) {
    return uint8_t(v << 2 | v >> 4);
}
inline uint8_t Expand4(uint32_t v) {
    return uint8_t(v * 17);
}
// Three bits are repeated to fill eight: 5 (101) becomes 10110110, or 182.
inline uint8_t Expand3(uint32_t v) {
    return uint8_t(v << 5 | v << 2 | v >> 1);
}
inline uint8_t Expand2(uint32_t v) {
    return uint8_t(v * 85);
}

inline void Set(uint8_t out[4], uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// Returns -1 for a coordinate beyond the border. The remainder of a negative number is negative in
// C++, so repeating needs the correction: -3 with size 8 becomes 5.
inline int Wrap(int t, int size, bool repeat) {
    if (t >= 0 && t < size) return t;
    if (!repeat) return -1;
    t %= size;
    return t < 0 ? t + size : t;
}

} // namespace

void BitmapSampler::Fetch(int tx, int ty, uint8_t out[4]) const {
    tx = Wrap(tx, texWidth, repeatX);
    ty = Wrap(ty, texHeight, repeatY);
    if (tx < 0 || ty < 0) {
        Set(out, 0, 0, 0, 0);
        return;
    }
    const uint8_t* line = texels + ty * stride;
    switch (format) {
    case kL1:
        // The leftmost texel sits in the highest bit: tx = 10 reads byte 1 with shift 5. L2 and L4
        // follow the same order.
        Set(out, 255, 255, 255, (line[tx >> 3] >> (7 - (tx & 7)) & 1) ? 255 : 0);
        return;
    case kL2:
        Set(out, 255, 255, 255, Expand2(line[tx >> 2] >> (6 - 2 * (tx & 3)) & 3));
        return;
    case kL4:
        Set(out, 255, 255, 255, Expand4(line[tx >> 1] >> ((tx & 1) ? 0 : 4) & 15));
        return;
    case kL8:
        Set(out, 255, 255, 255, line[tx]);
        return;
    case kRgb332: {
        uint32_t v = line[tx];
        Set(out, Expand3(v >> 5), Expand3(v >> 2 & 7), Expand2(v & 3), 255);
        return;
    }
    case kArgb2: {
        uint32_t v = line[tx];
        Set(out, Expand2(v >> 4 & 3), Expand2(v >> 2 & 3), Expand2(v & 3), Expand2(v >> 6));
        return;
    }
    case kArgb1555: {
        // Texels of 16 bits are stored low byte first, and so are the palette entries below.
        uint32_t v = uint32_t(line[2 * tx]) | uint32_t(line[2 * tx + 1]) << 8;
        Set(out, Expand5(v >> 10 & 31), Expand5(v >> 5 & 31), Expand5(v & 31), (v >> 15) ? 255 : 0);
        return;
    }
    case kArgb4: {
        uint32_t v = uint32_t(line[2 * tx]) | uint32_t(line[2 * tx + 1]) << 8;
        Set(out, Expand4(v >> 8 & 15), Expand4(v >> 4 & 15), Expand4(v & 15), Expand4(v >> 12));
        return;
    }
    case kRgb565: {
        uint32_t v = uint32_t(line[2 * tx]) | uint32_t(line[2 * tx + 1]) << 8;
        Set(out, Expand5(v >> 11), Expand6(v >> 5 & 63), Expand5(v & 31), 255);
        return;
    }
    case kPaletted565: {
        // Entries are two bytes, so index 255 ends at byte 511, the last of the 512 that Setup
        // asks for.
        const uint8_t* p = palette + 2 * line[tx];
        uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        Set(out, Expand5(v >> 11), Expand6(v >> 5 & 63), Expand5(v & 31), 255);
        return;
    }
    case kPaletted4444: {
        const uint8_t* p = palette + 2 * line[tx];
        uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        Set(out, Expand4(v >> 8 & 15), Expand4(v >> 4 & 15), Expand4(v & 15), Expand4(v >> 12));
        return;
    }
    case kPaletted8: {
        // One byte per texel at PALETTE_SOURCE + 4 * index, in every channel:
        // a picture is drawn in four passes, PALETTE_SOURCE moved onto the
        // alpha, red, green and blue byte of the b g r a entries and one
        // channel written per pass.
        const uint8_t b = palette[4 * line[tx]];
        Set(out, b, b, b, b);
        return;
    }
    default:
        Set(out, 0, 0, 0, 0);
        return;
    }
}

void BitmapSampler::Sample(int64_t u, int64_t v, uint8_t out[4]) const {
    if (!bilinear) {
        Fetch(int(u >> 12), int(v >> 12), out);
        return;
    }
    // Moving back half a texel puts whole numbers on texel centres, so tx, ty is the upper left of
    // the four neighbours and the fraction is the distance from it.
    u -= 2048;
    v -= 2048;
    // The shift rounds down for negative values too, and the mask gives the matching fraction:
    // -1024 becomes tx = -1 with fx = 192.
    int tx = int(u >> 12), ty = int(v >> 12);
    uint32_t fx = uint32_t(u & 4095) >> 4, fy = uint32_t(v & 4095) >> 4; // 0..255
    // On an exact centre the other three weights would be 0, so one fetch gives the same result.
    if (fx == 0 && fy == 0) {
        Fetch(tx, ty, out);
        return;
    }
    uint8_t t00[4], t10[4], t01[4], t11[4];
    Fetch(tx, ty, t00);
    Fetch(tx + 1, ty, t10);
    Fetch(tx, ty + 1, t01);
    Fetch(tx + 1, ty + 1, t11);
    // The weights add up to 65536, and the 32768 below rounds. With fx = 64 and fy = 0, neighbours
    // 0 and 255 give (255 * 16384 + 32768) >> 16 = 64.
    uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
             w11 = fx * fy;
    for (int c = 0; c < 4; ++c)
        out[c] = uint8_t((t00[c] * w00 + t10[c] * w10 + t01[c] * w01 + t11[c] * w11 + 32768) >> 16);
}

} // namespace simrender
