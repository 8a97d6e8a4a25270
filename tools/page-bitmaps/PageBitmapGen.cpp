// page-bitmap-gen: draws the page bitmaps and writes them as the display
// reads them: ARGB1555 little-endian (bit 15 alpha), zlib-compressed, one
// file per entry of kScreenBitmapFiles.
//
//   page-bitmap-gen OUT-DIR [--png PREVIEW-DIR]
//
// The output depends on nothing but this program, so every run writes the
// same bytes.

#include <sys/stat.h>

#include <cerrno>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PagePictures.h"
#include "PngWriter.h"

namespace {

// Ends the run at once with exit code 1, so files written before the failure stay on disk. Wrong
// arguments give code 2 from main instead.
[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "page-bitmap-gen: %s\n", message.c_str());
    std::exit(1);
}

// Rounds to the nearest of 32 levels, halves away from zero: 0.5 * 31 = 15.5 gives 16. The clamp
// keeps a value outside 0..1 from spilling into the neighbouring channel's bits.
int Channel5(float v) {
    return std::clamp(int(std::lround(v * 31)), 0, 31);
}

// Half-covered edge pixels become opaque; the one alpha bit cannot blend.
std::vector<uint8_t> Argb1555(const RgbaCanvas& c, const ScreenBitmapFile& f) {
    // Zero-filled over the whole file size, so the bytes between the end of a row's pixels and the
    // next stride stay 0 and the output is repeatable.
    std::vector<uint8_t> out(size_t(f.size), 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Rgba p = c.At(x, y);
            uint16_t v = 0;
            // A pixel below the threshold stores 0 in all 16 bits, not just a cleared alpha bit.
            // Opaque pure red becomes 0x8000 | 31 << 10 = 0xFC00, stored as the bytes 00 FC.
            if (p.a >= 0.5f)
                v = uint16_t(0x8000 | Channel5(p.r) << 10 | Channel5(p.g) << 5 | Channel5(p.b));
            size_t at = size_t(y) * size_t(f.stride) + size_t(x) * 2;
            out[at] = uint8_t(v & 0xFF);
            out[at + 1] = uint8_t(v >> 8);
        }
    return out;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw) {
    // compressBound gives the worst case for this input. compress2 then overwrites size with the
    // length really used, which the resize below cuts the buffer to.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) Die("zlib failed");
    out.resize(size);
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Die("cannot write " + path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first in the && so that the file is closed even after a short write. Its
    // result counts because buffered bytes may only reach the disk here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Die("cannot write " + path);
}

// What the chip will show: the stored ARGB1555 back as RGBA.
void WritePreview(const std::string& path, const std::vector<uint8_t>& raw,
                  const ScreenBitmapFile& f) {
    std::vector<uint8_t> rgba(size_t(f.width * f.height * 4));
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            size_t at = size_t(y) * size_t(f.stride) + size_t(x) * 2;
            unsigned v = raw[at] | unsigned(raw[at + 1]) << 8;
            uint8_t* p = &rgba[size_t(y * f.width + x) * 4];
            // Widens 5 bits to 8 so that both ends are exact: 0 stays 0, 31 gives 255, and 16
            // gives 4080 / 31 = 131.
            p[0] = uint8_t((v >> 10 & 31) * 255 / 31);
            p[1] = uint8_t((v >> 5 & 31) * 255 / 31);
            p[2] = uint8_t((v & 31) * 255 / 31);
            p[3] = (v & 0x8000) ? 255 : 0;
        }
    if (!simrender::Png_WriteFile(path.c_str(), rgba.data(), f.width, f.height, 4))
        Die("cannot write " + path);
}

// All small pictures side by side, four times enlarged on mid grey, so that
// they can be judged at a glance.
void WriteContactSheet(const std::string& path, const std::vector<std::vector<uint8_t>>& raws) {
    const int zoom = 4, gap = 8;
    int width = gap, height = 0;
    // This pass only measures. Its width limit must match the one in the drawing pass below, or
    // pictures would land outside the buffer. A picture 48 wide takes 48 * 4 + 8 = 200 columns.
    for (int i = 0; i < kScreenBitmapCount; ++i) {
        if (kScreenBitmapFiles[i].width > 48) continue;
        width += kScreenBitmapFiles[i].width * zoom + gap;
        height = std::max(height, kScreenBitmapFiles[i].height * zoom + 2 * gap);
    }
    std::vector<uint8_t> rgb(size_t(width * height * 3), 0x40);
    int left = gap;
    for (int i = 0; i < kScreenBitmapCount; ++i) {
        const ScreenBitmapFile& f = kScreenBitmapFiles[i];
        if (f.width > 48) continue;
        for (int y = 0; y < f.height * zoom; ++y)
            for (int x = 0; x < f.width * zoom; ++x) {
                // The integer division repeats each stored pixel over a 4x4 block: x from 0 to 3
                // reads column 0, x = 4 reads column 1.
                size_t at = size_t(y / zoom) * size_t(f.stride) + size_t(x / zoom) * 2;
                unsigned v = raws[size_t(i)][at] | unsigned(raws[size_t(i)][at + 1]) << 8;
                if (!(v & 0x8000)) continue;
                uint8_t* p = &rgb[size_t((y + gap) * width + left + x) * 3];
                p[0] = uint8_t((v >> 10 & 31) * 255 / 31);
                p[1] = uint8_t((v >> 5 & 31) * 255 / 31);
                p[2] = uint8_t((v & 31) * 255 / 31);
            }
        left += f.width * zoom + gap;
    }
    if (!simrender::Png_WriteFile(path.c_str(), rgb.data(), width, height, 3))
        Die("cannot write " + path);
}

void MakeDir(const std::string& dir) {
    // An existing directory is accepted, so the tool can run again over its own output. Only the
    // last path component is created; its parent must exist.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) Die("cannot create " + dir);
}

} // namespace

int main(int argc, char** argv) {
    std::string out, preview;
    for (int i = 1; i < argc; ++i) {
        // A trailing --png without a directory fails this test, fails the next one because of its
        // dash, and so ends in the usage message.
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            preview = argv[++i];
        } else if (out.empty() && argv[i][0] != '-') {
            out = argv[i];
        } else {
            // An empty out doubles as the error mark: a second plain argument or an unknown option
            // clears it, and the check after the loop prints the usage.
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: page-bitmap-gen OUT-DIR [--png PREVIEW-DIR]\n");
        return 2;
    }
    MakeDir(out);
    if (!preview.empty()) MakeDir(preview);

    std::vector<std::vector<uint8_t>> raws;
    for (int i = 0; i < kScreenBitmapCount; ++i) {
        const ScreenBitmapFile& f = kScreenBitmapFiles[i];
        RgbaCanvas picture = PagePicture_Draw(ScreenBitmap(i));
        // Must come before Argb1555, which reads the canvas by the table's width and height while
        // At does no bounds check.
        if (picture.Width() != f.width || picture.Height() != f.height)
            Die(std::string("picture of the wrong size for ") + f.file);
        std::vector<uint8_t> raw = Argb1555(picture, f);
        WriteFile(out + "/" + f.file, Compress(raw));
        if (!preview.empty()) {
            std::string name = f.file;
            WritePreview(preview + "/" + name.substr(0, name.rfind('.')) + ".png", raw, f);
        }
        // Moved only after its last use above. One entry is added per table index, and
        // WriteContactSheet relies on raws[i] belonging to kScreenBitmapFiles[i].
        raws.push_back(std::move(raw));
    }
    if (!preview.empty()) WriteContactSheet(preview + "/contact-sheet.png", raws);
    return 0;
}
