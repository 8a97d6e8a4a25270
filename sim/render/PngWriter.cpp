/*
 * Turns packed 8-bit pixels into a PNG, in memory or in a file. Both writers check the arguments,
 * describe the picture in a png_image and let libpng do the rest. A frame first loses its alpha
 * bytes, then takes the file path.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstring>

namespace simrender {

namespace {

png_image MakeImage(int width, int height, int channels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return image;
}

} // namespace

bool Png_Encode(const uint8_t* pixels, int width, int height, int channels,
                std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    png_image image = MakeImage(width, height, channels);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the needed size, which the second call must have as
    // its buffer length.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return false;
    out.resize(size);
    bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr) != 0;
    out.resize(ok ? size : 0);
    png_image_free(&image);
    return ok;
}

bool Png_WriteFile(const char* path, const uint8_t* pixels, int width, int height, int channels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    png_image image = MakeImage(width, height, channels);
    bool ok = png_image_write_to_file(&image, path, 0, pixels, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool Png_WriteFrame(const Frame& frame, const char* path) {
    // Static because 230400 bytes are a lot for a stack; calls share it, so they must not overlap.
    static uint8_t rgb[kFramePixels * 3];
    for (int i = 0; i < kFramePixels; ++i)
        std::memcpy(&rgb[i * 3], &frame.rgba[i * 4], 3);
    return Png_WriteFile(path, rgb, kFrameWidth, kFrameHeight, 3);
}

} // namespace simrender
