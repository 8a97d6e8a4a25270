// Decoding of the pictures that CMD_LOADIMAGE receives: PNG through libpng,
// baseline JPEG through libjpeg.  The co-processor stores the result as
// RGB565; decoding to 8-bit RGB first keeps each library on its plain path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simimage {

enum class ImageKind { kUnknown, kPng, kJpeg };

ImageKind Image_Kind(const uint8_t* data, size_t length);

// rgb receives width * height * 3 bytes.  False for an unknown or damaged
// picture (nothing is thrown, nothing is kept).
bool Image_DecodeRgb(const uint8_t* data, size_t length, std::vector<uint8_t>& rgb, uint32_t& width,
                     uint32_t& height);

// Where a picture ends inside a longer buffer (the co-processor ring carries
// it padded): the IEND chunk for PNG, the EOI marker for JPEG.  0 when the
// end is not (yet) in the buffer.
size_t Image_EncodedLength(const uint8_t* data, size_t length);

inline uint16_t Image_Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

} // namespace simimage
