// Generates the demo program's built-in assets as a C++ source file:
//   demo-asset-gen OUTPUT.cpp [PREVIEW_DIR]
// The pictures are drawn here (our own artwork), encoded with libpng and
// zlib, and written as constant byte arrays.  PREVIEW_DIR receives a PNG of
// every picture for a look.
#include "Canvas.h"
#include "PngWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

Rgb Hex(uint32_t v) {
    return {float(v >> 16 & 255) / 255, float(v >> 8 & 255) / 255, float(v & 255) / 255};
}

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "demo-asset-gen: %s\n", what.c_str());
    std::exit(1);
}

std::vector<uint8_t> EncodePng(const Canvas& c) {
    std::vector<uint8_t> rgb = c.Rgb8(), png;
    if (!simrender::Png_Encode(rgb.data(), c.Width(), c.Height(), 3, png))
        Die("PNG encoding failed");
    return png;
}

// Top-right status badge: signal bars, a fix mark and a battery.
Canvas StatusIcon() {
    Canvas c(54, 20, Hex(0x000000));
    c.Rect(0, 0, 54, 20, Hex(0x1C2B3A), 1, 5);
    for (int i = 0; i < 4; ++i) {
        float h = 4 + 3.0f * float(i);
        c.Rect(4 + 4.0f * float(i), 16 - h, 3, h, Hex(i < 3 ? 0x3FD46A : 0x5A6B7A), 1, 0.5f);
    }
    c.Disc(25, 10, 3.2f, Hex(0x4FC3F7));
    c.Ring(25, 10, 5.5f, 1.2f, Hex(0x4FC3F7));
    c.Rect(33, 5, 16, 10, Hex(0xE8EEF2), 1, 2);
    c.Rect(34.3f, 6.3f, 13.4f, 7.4f, Hex(0x1C2B3A), 1, 1);
    c.Rect(35.2f, 7.2f, 9, 5.6f, Hex(0x3FD46A), 1, 0.5f);
    c.Rect(49, 8, 2, 4, Hex(0xE8EEF2));
    return c;
}

// Start screen of the receiver unit: brand, globe with orbits, progress bar.
Canvas StartScreen() {
    Canvas c(320, 240, Hex(0x000000));
    c.VerticalGradient(Hex(0x0A1A33), Hex(0x1B4A73));
    // faint stars
    uint32_t seed = 12345;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245 + 12345;
        float x = float(seed >> 8 & 511) * 320 / 512;
        seed = seed * 1103515245 + 12345;
        float y = float(seed >> 8 & 255) * 130 / 256;
        c.Disc(x, y, 0.7f, Hex(0xBFD8F0), 0.6f);
    }
    // globe
    float gx = 78, gy = 104, gr = 46;
    c.Disc(gx, gy, gr, Hex(0x1E6FA8));
    c.Fill(gx - gr, gy - gr, gx + gr, gy + gr, Hex(0x3BAA5C), 1, [=](float x, float y) {
        float dx = (x - gx) / gr, dy = (y - gy) / gr;
        if (dx * dx + dy * dy > 1) return false;
        float land = std::sin(dx * 4.1f + 1.3f) * std::cos(dy * 3.3f - 0.4f) +
                     0.35f * std::sin(dx * 9 + dy * 7);
        return land > 0.45f;
    });
    for (int i = -2; i <= 2; ++i) {
        float ey = gy + float(i) * gr / 3;
        float half = std::sqrt(std::max(0.0f, gr * gr - (ey - gy) * (ey - gy)));
        c.Line(gx - half, ey, gx + half, ey, 0.8f, Hex(0xCFE8FF), 0.5f);
    }
    for (int i = 1; i <= 2; ++i) {
        float rx = gr * float(i) / 3;
        c.Fill(gx - gr, gy - gr, gx + gr, gy + gr, Hex(0xCFE8FF), 0.5f, [=](float x, float y) {
            float d = std::fabs(std::hypot((x - gx) / rx, (y - gy) / gr) - 1);
            return d * rx < 0.45f;
        });
    }
    c.Line(gx, gy - gr, gx, gy + gr, 0.8f, Hex(0xCFE8FF), 0.5f);
    c.Ring(gx, gy, gr, 1.5f, Hex(0xCFE8FF), 0.8f);
    // orbit and satellites
    c.Fill(10, 40, 160, 170, Hex(0xFFD54F), 0.8f, [=](float x, float y) {
        float dx = (x - gx) / 68, dy = (y - gy + (x - gx) * 0.35f) / 24;
        float d = std::fabs(std::hypot(dx, dy) - 1);
        bool behind = dy < 0 && std::hypot(x - gx, y - gy) < gr;
        return d < 0.03f && !behind;
    });
    const float sats[][2] = {{140, 71}, {18, 126}, {128, 132}};
    for (auto& s : sats) {
        c.Rect(s[0] - 3, s[1] - 2, 6, 4, Hex(0xE0E0E0));
        c.Rect(s[0] - 10, s[1] - 1.5f, 6, 3, Hex(0x4FC3F7));
        c.Rect(s[0] + 4, s[1] - 1.5f, 6, 3, Hex(0x4FC3F7));
    }
    // brand
    c.Text(kSansBold, 26, 150, 92, "MARLUNE", Hex(0xFFFFFF));
    c.Text(kSans, 15, 152, 114, "GNSS Receiver", Hex(0xA9CBEA));
    c.Line(152, 124, 300, 124, 1.2f, Hex(0xFFD54F), 0.9f);
    c.Text(kSans, 11, 152, 140, "Multi-constellation RTK", Hex(0xCFE8FF), 0.85f);
    // progress
    c.Rect(40, 190, 240, 10, Hex(0x0A1A33), 1, 5);
    c.Rect(41.5f, 191.5f, 150, 7, Hex(0x4FC3F7), 1, 3.5f);
    float w = c.TextWidth(kSans, 12, "Starting up...");
    c.Text(kSans, 12, 160 - w / 2, 220, "Starting up...", Hex(0xE8EEF2));
    c.Text(kSans, 9, 280, 234, "v2.4.1", Hex(0x7FA6C8));
    return c;
}

// A survey antenna on its pole, with signal arcs.
Canvas Antenna() {
    Canvas c(58, 75, Hex(0x000000));
    c.VerticalGradient(Hex(0xDDEBF7), Hex(0xF7FAFC));
    for (int i = 1; i <= 3; ++i) {
        float r = 8.0f + 6.0f * float(i);
        c.Fill(0, 0, 58, 40, Hex(0x2E86C1), 0.9f, [=](float x, float y) {
            float d = std::hypot(x - 29, y - 26);
            return std::fabs(d - r) < 1.3f && y < 20 && std::fabs(x - 29) < (26 - y) * 1.3f;
        });
    }
    c.Fill(9, 18, 49, 36, Hex(0xF2F2F2), 1, [](float x, float y) {
        float dx = (x - 29) / 20, dy = (y - 34) / 15;
        return dx * dx + dy * dy <= 1 && y <= 34;
    });
    c.Fill(9, 18, 49, 36, Hex(0x9AA5AE), 1, [](float x, float y) {
        float dx = (x - 29) / 20, dy = (y - 34) / 15;
        float d = dx * dx + dy * dy;
        return d <= 1 && d > 0.8f && y <= 34;
    });
    c.Rect(7, 33, 44, 5, Hex(0x37474F), 1, 2);
    c.Rect(26, 38, 6, 30, Hex(0x78909C));
    c.Rect(27, 38, 1.5f, 30, Hex(0xB0BEC5));
    c.Rect(16, 67, 26, 5, Hex(0x455A64), 1, 2);
    c.Text(kSansBold, 8, 20, 30, "GNSS", Hex(0x37474F));
    return c;
}

// Harbour scene: sky, sun, sea with waves, a lighthouse and a sailing boat.
Canvas Marine() {
    Canvas c(200, 141, Hex(0x000000));
    c.VerticalGradient(Hex(0x4A90D9), Hex(0xCFE6F7));
    c.Disc(150, 36, 15, Hex(0xFFE082));
    c.Disc(150, 36, 22, Hex(0xFFF3C4), 0.3f);
    c.Fill(0, 88, 200, 141, Hex(0x1565C0), 1, [](float, float y) { return y >= 88; });
    c.Fill(0, 88, 200, 141, Hex(0x0D47A1), 1,
           [](float x, float y) { return y >= 88 && std::sin(x * 0.25f + y * 0.9f) > 0.55f; });
    for (int i = 0; i < 6; ++i) {
        float y = 96 + 8.0f * float(i);
        c.Fill(0, y - 2, 200, y + 2, Hex(0xBBDEFB), 0.6f, [=](float x, float py) {
            return std::fabs(py - y - 1.2f * std::sin(x * 0.3f + float(i))) < 0.5f &&
                   std::sin(x * 0.11f + float(i) * 2) > 0.2f;
        });
    }
    // island and lighthouse
    c.Fill(10, 78, 80, 92, Hex(0x5D4037), 1,
           [](float x, float y) { return y > 88 - 10 * std::exp(-(x - 45) * (x - 45) / 300.0f); });
    c.Fill(36, 38, 54, 82, Hex(0xFAFAFA), 1, [](float x, float y) {
        float half = 5 + (y - 40) * 0.08f;
        return y >= 40 && y <= 82 && std::fabs(x - 45) <= half;
    });
    for (int i = 0; i < 3; ++i) {
        float y0 = 48 + 12.0f * float(i);
        c.Fill(36, y0, 54, y0 + 6, Hex(0xD32F2F), 1, [=](float x, float y) {
            float half = 5 + (y - 40) * 0.08f;
            return y >= y0 && y <= y0 + 5 && std::fabs(x - 45) <= half;
        });
    }
    c.Rect(40, 32, 10, 8, Hex(0xFFEB3B));
    c.Fill(38, 24, 52, 33, Hex(0x263238), 1,
           [](float x, float y) { return y >= 33 - 8 + std::fabs(x - 45) * 1.1f; });
    c.Fill(50, 26, 110, 44, Hex(0xFFF59D), 0.5f,
           [](float x, float y) { return x > 50 && std::fabs(y - 36) < (x - 50) * 0.15f; });
    // boat
    c.Fill(110, 96, 170, 110, Hex(0x3E2723), 1, [](float x, float y) {
        return y >= 100 && y <= 108 && x >= 112 + (y - 100) && x <= 168 - (y - 100);
    });
    c.Fill(138, 56, 170, 100, Hex(0xFFFFFF), 1, [](float x, float y) {
        return x >= 141 && y <= 98 && y >= 58 + (x - 141) * 1.4f && x <= 166;
    });
    c.Fill(112, 64, 140, 100, Hex(0xF5F5F5), 1,
           [](float x, float y) { return x <= 138 && y <= 98 && y >= 64 + (138 - x) * 1.3f; });
    c.Rect(138, 54, 3, 46, Hex(0x5D4037));
    return c;
}

std::vector<uint8_t> ToRgb332(const Canvas& c) {
    std::vector<uint8_t> rgb = c.Rgb8(), out;
    for (size_t i = 0; i < rgb.size(); i += 3)
        out.push_back(uint8_t((rgb[i] >> 5) << 5 | (rgb[i + 1] >> 5) << 2 | rgb[i + 2] >> 6));
    return out;
}

std::vector<uint8_t> ToRgb565(const Canvas& c) {
    std::vector<uint8_t> rgb = c.Rgb8(), out;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        uint16_t v = uint16_t((rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | rgb[i + 2] >> 3);
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) Die("zlib failed");
    out.resize(size);
    return out;
}

// Font block for handle 14: a 148-byte metric block, then 95 L1 glyphs of
// 18x25 pixels (stride 3) for the codes 32..126.  The block is loaded at
// graphics address 1000; cell c then sits at 1000 + 148 + (c - 32) * 75, so
// the glyph address field holds 1148 - 32 * 75 = -1252.
std::vector<uint8_t> DigitsFont() {
    constexpr int kW = 18, kH = 25, kStride = 3, kCells = 95;
    constexpr int32_t kGlyphAddress = 1000 + 148 - 32 * kStride * kH;
    std::vector<uint8_t> block(148 + kCells * kStride * kH, 0);
    for (int ch = 32; ch < 127; ++ch)
        block[size_t(ch)] = kW;
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(128, 1); // L1
    put32(132, kStride);
    put32(136, kW);
    put32(140, kH);
    put32(144, uint32_t(kGlyphAddress));

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kMonoBold, 0, &face))
        Die("cannot open mono font");
    FT_Set_Pixel_Sizes(face, 0, 22);
    int ascent = int(face->size->metrics.ascender >> 6);
    for (int ch = 32; ch < 127; ++ch) {
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        int left = (kW - int(face->glyph->advance.x >> 6)) / 2 + face->glyph->bitmap_left;
        uint8_t* cell = &block[148 + size_t(ch - 32) * kStride * kH];
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                if (!(bm.buffer[int(row) * bm.pitch + int(col >> 3)] >> (7 - (col & 7)) & 1))
                    continue;
                int x = left + int(col), y = ascent - face->glyph->bitmap_top + int(row);
                if (x < 0 || x >= kW || y < 0 || y >= kH) continue;
                cell[y * kStride + x / 8] |= uint8_t(0x80 >> (x % 8));
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return block;
}

// Straight segments between knots, 0..122.
std::vector<uint8_t> PlotHeights() {
    const int knots[][2] = {{0, 0},     {30, 64},  {55, 40},  {90, 122}, {120, 86},
                            {150, 100}, {185, 20}, {210, 58}, {240, 34}, {270, 110},
                            {300, 72},  {325, 90}, {349, 0}};
    std::vector<uint8_t> h(350);
    for (size_t k = 0; k + 1 < sizeof knots / sizeof knots[0]; ++k) {
        int x0 = knots[k][0], y0 = knots[k][1], x1 = knots[k + 1][0], y1 = knots[k + 1][1];
        for (int x = x0; x <= x1; ++x)
            h[size_t(x)] = uint8_t(y0 + ((y1 - y0) * (x - x0) * 2 + (x1 - x0)) / (2 * (x1 - x0)));
    }
    return h;
}

void WriteArray(FILE* f, const char* name, const std::vector<uint8_t>& bytes, const char* what) {
    std::fprintf(f, "// %s\nconst uint8_t %s[] = {", what, name);
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(f, "%s0x%02x,", i % 16 ? " " : "\n    ", bytes[i]);
    std::fprintf(f, "\n};\nconst uint32_t %sSize = sizeof %s;\n\n", name, name);
}

void Preview(const std::string& dir, const char* name, const Canvas& c) {
    if (dir.empty()) return;
    std::vector<uint8_t> rgb = c.Rgb8();
    std::string path = dir + "/" + name;
    if (!simrender::Png_WriteFile(path.c_str(), rgb.data(), c.Width(), c.Height(), 3))
        Die("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: demo-asset-gen OUTPUT.cpp [PREVIEW_DIR]\n");
        return 2;
    }
    std::string preview = argc == 3 ? argv[2] : "";
    Canvas icon = StatusIcon(), start = StartScreen(), antenna = Antenna(), marine = Marine();
    Preview(preview, "status-icon.png", icon);
    Preview(preview, "start-screen.png", start);
    Preview(preview, "antenna.png", antenna);
    Preview(preview, "marine.png", marine);

    FILE* f = std::fopen(argv[1], "w");
    if (!f) Die(std::string("cannot write ") + argv[1]);
    std::fprintf(f, "// Generated by tools/demo-assets (demo-asset-gen); do not edit.\n"
                    "#include \"DemoAssets.h\"\n\n");
    WriteArray(f, "kDemoStatusIconPng", EncodePng(icon), "54x20 PNG: status badge");
    WriteArray(f, "kDemoStartScreenPng", EncodePng(start), "320x240 PNG: receiver start screen");
    WriteArray(f, "kDemoAntennaPng", EncodePng(antenna), "58x75 PNG: survey antenna");
    WriteArray(f, "kDemoMarineRgb332Z", Deflate(ToRgb332(marine)),
               "zlib stream of a 200x141 RGB332 bitmap: harbour scene");
    WriteArray(f, "kDemoDigitsFont", DigitsFont(),
               "font block for handle 14: metric block and 95 L1 glyphs 18x25, stride 3");
    WriteArray(f, "kDemoAntennaRgb565", ToRgb565(antenna),
               "raw 58x75 RGB565 bitmap: survey antenna");
    WriteArray(f, "kDemoPlotHeights", PlotHeights(),
               "350 plot heights, 0..122 in straight segments");
    if (std::fclose(f) != 0) Die("write failed");
    return 0;
}
