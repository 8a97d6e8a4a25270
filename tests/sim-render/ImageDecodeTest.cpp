/*
 * Checks the image decoder against data made on the spot: PNG files from the project's own encoder
 * and JPEG files from libjpeg. Pattern and Jpeg produce the pictures, then the tests ask for the
 * kind, the encoded length and the decoded pixels. PNG must come back byte for byte, JPEG only
 * close to its colour, and cut or foreign data must be refused. The last test covers the packing
 * of a colour into 16 bits.
 */
#include "ImageDecode.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

using namespace simimage;

namespace {

// The casts wrap modulo 256, so the channels run at different rates: pixel 0 is (0, 255, 0), pixel
// 1 is (7, 254, 31), and pixel 37 has red 259 - 256 = 3. Swapped channels or shifted rows
// therefore break the comparison.
std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w * h * 3));
    for (int i = 0; i < w * h; ++i) {
        rgb[size_t(i * 3)] = uint8_t(i * 7);
        rgb[size_t(i * 3 + 1)] = uint8_t(255 - i);
        rgb[size_t(i * 3 + 2)] = uint8_t(i * 31);
    }
    return rgb;
}

// One row is filled once and written h times. The error manager must be set before
// jpeg_create_compress, and the destination before jpeg_start_compress. libjpeg allocates the
// output buffer, which stays the caller's to free, so it is copied into the vector first.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(w * 3));
    for (int x = 0; x < w; ++x) {
        row[size_t(x * 3)] = r;
        row[size_t(x * 3 + 1)] = g;
        row[size_t(x * 3 + 2)] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

TEST(ImageDecode, PngRoundTripsAndItsEndIsFoundInPaddedData) {
    std::vector<uint8_t> rgb = Pattern(13, 7), png;
    ASSERT_TRUE(simrender::Png_Encode(rgb.data(), 13, 7, 3, png));
    EXPECT_EQ(Image_Kind(png.data(), png.size()), ImageKind::kPng);
    std::vector<uint8_t> padded = png;
    // Zero bytes after the end stand for padding; the reported length must leave them out.
    padded.resize(png.size() + 3, 0);
    EXPECT_EQ(Image_EncodedLength(padded.data(), padded.size()), png.size());
    // One byte short means the end is not found, which is reported as length 0.
    EXPECT_EQ(Image_EncodedLength(png.data(), png.size() - 1), 0u);
    std::vector<uint8_t> out;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Image_DecodeRgb(padded.data(), padded.size(), out, w, h));
    EXPECT_EQ(w, 13u);
    EXPECT_EQ(h, 7u);
    EXPECT_EQ(out, rgb);
}

TEST(ImageDecode, JpegDecodesToItsColourAndEndsAtEoi) {
    std::vector<uint8_t> jpg = Jpeg(24, 16, 200, 40, 90);
    EXPECT_EQ(Image_Kind(jpg.data(), jpg.size()), ImageKind::kJpeg);
    std::vector<uint8_t> padded = jpg;
    padded.resize(jpg.size() + 2, 0);
    EXPECT_EQ(Image_EncodedLength(padded.data(), padded.size()), jpg.size());
    std::vector<uint8_t> out;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Image_DecodeRgb(jpg.data(), jpg.size(), out, w, h));
    EXPECT_EQ(w, 24u);
    EXPECT_EQ(h, 16u);
    // JPEG is lossy even at quality 95, hence a tolerance of 4 levels instead of equality.
    EXPECT_NEAR(out[0], 200, 4);
    EXPECT_NEAR(out[1], 40, 4);
    EXPECT_NEAR(out[2], 90, 4);
}

TEST(ImageDecode, DamagedOrUnknownDataIsRefused) {
    std::vector<uint8_t> rgb = Pattern(8, 8), png;
    ASSERT_TRUE(simrender::Png_Encode(rgb.data(), 8, 8, 3, png));
    std::vector<uint8_t> out;
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
    EXPECT_FALSE(Image_DecodeRgb(cut.data(), cut.size(), out, w, h));
    std::vector<uint8_t> jpg = Jpeg(16, 16, 1, 2, 3);
    // These 20 bytes hold the start marker and the JFIF segment, so the data begins like a JPEG
    // but has no picture.
    std::vector<uint8_t> jcut(jpg.begin(), jpg.begin() + 20);
    EXPECT_FALSE(Image_DecodeRgb(jcut.data(), jcut.size(), out, w, h));
    const uint8_t text[] = "not a picture";
    EXPECT_EQ(Image_Kind(text, sizeof text), ImageKind::kUnknown);
    EXPECT_FALSE(Image_DecodeRgb(text, sizeof text, out, w, h));
    EXPECT_EQ(Image_EncodedLength(text, sizeof text), 0u);
}

TEST(ImageDecode, Rgb565PacksTheTopBits) {
    EXPECT_EQ(Image_Rgb565(0xFF, 0, 0), 0xF800);
    EXPECT_EQ(Image_Rgb565(0, 0xFF, 0), 0x07E0);
    EXPECT_EQ(Image_Rgb565(0, 0, 0xFF), 0x001F);
    // The lowest kept bit of each channel: 0x08 >> 3 = 1 lands at bit 11, 0x04 >> 2 = 1 at bit 5,
    // 0x08 >> 3 = 1 at bit 0, giving 0x0821.
    EXPECT_EQ(Image_Rgb565(0x08, 0x04, 0x08), 0x0821);
}

} // namespace
