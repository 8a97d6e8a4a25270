/*
 * Recognises PNG and JPEG data by its first bytes, decodes it to packed 8-bit RGB and finds where
 * the encoded picture ends. Image_DecodeRgb and Image_EncodedLength both start from Image_Kind;
 * the first hands over to the library decoder for that kind, while the second walks chunks or
 * markers itself without decoding. Both decoders check the picture's sides before they allocate
 * pixels, and report width and height only on success. No state is kept between calls.
 */
#include "ImageDecode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace simimage {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Images larger than this are refused rather than decoded into host memory.
constexpr uint32_t kMaxSide = 2048;

bool DecodePng(const uint8_t* data, size_t length, std::vector<uint8_t>& rgb, uint32_t& width,
               uint32_t& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // The simplified libpng interface expects a zeroed structure with the version filled in before
    // the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        // Once the header has been read, libpng holds memory for the image, so leaving before the
        // final read has to release it.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    // The product is formed in size_t; the largest accepted picture, 2048 by 2048, takes
    // 12,582,912 bytes. The row stride of 0 passed below makes libpng pack rows at width * 3,
    // which matches this size.
    rgb.resize(size_t(image.width) * image.height * 3);
    // Transparent pixels come out over black, as the chip shows them.
    png_color black = {0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        rgb.clear();
        return false;
    }
    width = image.width;
    height = image.height;
    return true;
}

// base must stay the first member: libjpeg only knows the jpeg_error_mgr pointer, and JpegFail
// casts it back to reach jump.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default ends the process. The jump lands at
// the setjmp in DecodeJpeg, whose frame is still active while libjpeg runs.
void JpegFail(j_common_ptr info) {
    JpegError* err = reinterpret_cast<JpegError*>(info->err);
    longjmp(err->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

bool DecodeJpeg(const uint8_t* data, size_t length, std::vector<uint8_t>& rgb, uint32_t& width,
                uint32_t& height) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegFail;
    err.base.emit_message = JpegQuiet;
    // Only plain data lives across the jump: the vector is sized before it.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > kMaxSide || info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to come after jpeg_read_header, which sets the default output space, and before
    // jpeg_start_decompress. The buffer's three bytes per pixel rely on it.
    info.out_color_space = JCS_RGB;
    rgb.assign(size_t(info.image_width) * info.image_height * 3, 0);
    jpeg_start_decompress(&info);
    uint8_t* base = rgb.data();
    size_t rowBytes = size_t(info.output_width) * 3;
    // libjpeg advances output_scanline itself, which both ends the loop and places the row: at
    // width 100, scanline 2 is written at byte 600.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = base + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = info.output_width;
    height = info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

ImageKind Image_Kind(const uint8_t* data, size_t length) {
    // The length tests come first, so a short buffer is unknown rather than read past its end.
    if (length >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return ImageKind::kPng;
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageKind::kJpeg;
    return ImageKind::kUnknown;
}

bool Image_DecodeRgb(const uint8_t* data, size_t length, std::vector<uint8_t>& rgb, uint32_t& width,
                     uint32_t& height) {
    switch (Image_Kind(data, length)) {
    case ImageKind::kPng:
        return DecodePng(data, length, rgb, width, height);
    case ImageKind::kJpeg:
        return DecodeJpeg(data, length, rgb, width, height);
    default:
        return false;
    }
}

size_t Image_EncodedLength(const uint8_t* data, size_t length) {
    switch (Image_Kind(data, length)) {
    case ImageKind::kPng: {
        // Starts behind the signature. A chunk is length, type, data and CRC, so 12 bytes plus
        // data: an empty IEND at 33 gives a picture of 45 bytes.
        size_t pos = 8;
        while (pos + 12 <= length) {
            uint32_t chunk = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                             uint32_t(data[pos + 2]) << 8 | data[pos + 3];
            // Subtracting from length cannot wrap, since the loop condition holds pos + 12 within
            // it. A chunk that has only partly arrived also gives 0.
            if (chunk > 0x7FFFFFFF || chunk > length - pos - 12) return 0;
            bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
            pos += 12 + chunk;
            if (end) return pos;
        }
        return 0;
    }
    case ImageKind::kJpeg: {
        // Walk the marker segments; after SOS scan for EOI outside stuffed bytes.
        size_t pos = 2;
        while (pos + 4 <= length) {
            if (data[pos] != 0xFF) return 0;
            uint8_t marker = data[pos + 1];
            if (marker == 0xD9) return pos + 2;
            // A marker may be preceded by extra 0xFF fill bytes; they are stepped over one at a
            // time.
            if (marker == 0xFF) {
                ++pos;
                continue;
            }
            // The segment length counts its own two bytes but not the marker: a length of 16 at
            // position 2 moves on to 20.
            size_t seg = size_t(data[pos + 2]) << 8 | data[pos + 3];
            if (seg < 2) return 0;
            pos += 2 + seg;
            if (marker == 0xDA) {
                // Scan data has no length field. FF 00 is a stuffed data byte and D0 to D7 are
                // restart markers, so both belong to the scan; a marker other than EOI returns to
                // the segment walk, which lets files with several scans through.
                while (pos + 1 < length) {
                    if (data[pos] == 0xFF && data[pos + 1] != 0 &&
                        !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7)) {
                        if (data[pos + 1] == 0xD9) return pos + 2;
                        break;
                    }
                    ++pos;
                }
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace simimage
