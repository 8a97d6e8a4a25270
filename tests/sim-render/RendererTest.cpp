// Hand-worked cases for the display-list renderer: every expected pixel set
// is derived here from the geometry, not from the renderer.
#include "DisplayListRenderer.h"
#include "DlEncode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace simrender;

namespace {

// Shared setup: a frame, 64 KiB of chip memory at address 0, the bitmap handles and the renderer.
// Tests write into ram in place, then pass a list of words to Render and read pixels from frame.
// The memory view is given ram's data pointer, so ram must not be resized. Frame and handles are
// the same objects for each Render within a test, so lists that depend on a clean picture start
// with a clear.
struct RenderFixture : ::testing::Test {
    std::unique_ptr<Frame> frame = std::make_unique<Frame>();
    std::vector<uint8_t> ram = std::vector<uint8_t>(64 * 1024);
    BitmapHandle handles[kBitmapHandles];
    DisplayListRenderer renderer;
    ChipMemoryView memory;

    RenderFixture() { memory.Add(0, uint32_t(ram.size()), ram.data()); }

    // Takes the words by value so that a test can write the list in braces. No logical width is
    // passed here; the rotation tests call the renderer directly because they need one.
    RenderResult Render(std::vector<uint32_t> words) {
        return renderer.Render(words.data(), uint32_t(words.size()), memory, handles, *frame);
    }

    // Pixels whose colour differs from black.
    int CountLit() const {
        // Scans the whole frame, so a stray pixel far from the shape changes the count as well.
        int n = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                n += Frame_Rgb(*frame, x, y) != 0;
        return n;
    }
};

constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(RenderFixture, PointCoversTheDiscOfItsRadius) {
    // Sizes and Vertex2f coordinates are in 1/16 pixel, so 3 * 16 is a radius of 3 pixels around
    // (100, 50).
    Render({simdl::Clear(1, 1, 1), simdl::PointSize(3 * 16), simdl::Begin(simdl::kPoints),
            simdl::Vertex2f(100 * 16, 50 * 16), simdl::End(), simdl::Display()});
    int lit = 0;
    for (int y = 40; y <= 60; ++y)
        for (int x = 90; x <= 110; ++x) {
            bool inside = (x - 100) * (x - 100) + (y - 50) * (y - 50) <= 9;
            EXPECT_EQ(Frame_Rgb(*frame, x, y) == kWhite, inside) << x << "," << y;
            lit += inside;
        }
    // Rows of the disc from the centre outwards: 7, then 5 + 5, 5 + 5 and 1 + 1 pixels, together
    // 29.
    EXPECT_EQ(lit, 29);
    // The same number over the whole frame shows that nothing outside the 21 x 21 window was lit.
    EXPECT_EQ(CountLit(), 29);
}

TEST_F(RenderFixture, LineIsACapsuleOfHalfWidthLineWidth) {
    // A width of 16 sixteenths reaches one pixel to either side of the centre line, while
    // Vertex2ii takes whole pixels.
    Render({simdl::Clear(1, 1, 1), simdl::LineWidth(16), simdl::Begin(simdl::kLines),
            simdl::Vertex2ii(10, 20, 0, 0), simdl::Vertex2ii(30, 20, 0, 0), simdl::End(),
            simdl::Display()});
    // Rows 19..21 across x 10..30, plus one pixel of each round cap.
    for (int x = 10; x <= 30; ++x)
        for (int y = 19; y <= 21; ++y)
            EXPECT_EQ(Frame_Rgb(*frame, x, y), kWhite) << x << "," << y;
    EXPECT_EQ(Frame_Rgb(*frame, 9, 20), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 31, 20), kWhite);
    // (9, 19) lies sqrt(2) = 1.41 pixels from the end point (10, 20), outside the cap's radius of
    // 1.
    EXPECT_EQ(Frame_Rgb(*frame, 9, 19), 0u);
    EXPECT_EQ(CountLit(), 21 * 3 + 2);
}

TEST_F(RenderFixture, LineStripJoinsConsecutiveVertices) {
    // Half a pixel of width lights just the pixels on the line itself. Three vertices give two
    // segments, the second starting where the first ended.
    Render({simdl::Clear(1, 1, 1), simdl::LineWidth(8), simdl::Begin(simdl::kLineStrip),
            simdl::Vertex2ii(10, 10, 0, 0), simdl::Vertex2ii(20, 10, 0, 0),
            simdl::Vertex2ii(20, 30, 0, 0), simdl::Display()});
    // The corner (20, 10) belongs to both segments but is one lit pixel, so the second segment
    // adds 20 and not 21.
    EXPECT_EQ(CountLit(), 11 + 20); // (10..20, 10) and (20, 11..30)
    EXPECT_EQ(Frame_Rgb(*frame, 20, 30), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 10, 30), 0u);
}

// Draw_RoundRect16 (x, y, w, h, radius) in 1/16 px: LINE_WIDTH radius + 8,
// RECTS from (x + r, y + r) to (x + w - r - 16, y + h - r - 16).
std::vector<uint32_t> RoundRect16(int x, int y, int w, int h, int r) {
    // LINE_WIDTH grows the rectangle back to its full size. For x = 10, w = 20, r = 4 pixels the
    // corners lie at 224 and 400 sixteenths, or pixels 14 and 25; the width of 72 sixteenths is
    // 4.5 pixels, so the shape spans 9.5 to 29.5 and lights pixels 10 to 29. VertexFormat(4)
    // selects 1/16 pixel units for the two vertices.
    return {simdl::Clear(1, 1, 1),
            simdl::LineWidth(uint32_t(r + 8)),
            simdl::Begin(simdl::kRects),
            simdl::VertexFormat(4),
            simdl::Vertex2f(x + r, y + r),
            simdl::Vertex2f(x + w - r - 16, y + h - r - 16),
            simdl::End(),
            simdl::Display()};
}

TEST_F(RenderFixture, RoundRectCoversExactlyItsPixels) {
    struct Case {
        int x, y, w, h, r; // pixels
    } cases[] = {{10, 20, 20, 10, 4}, {0, 0, 7, 5, 0}, {50, 60, 33, 21, 10}};
    for (const Case& c : cases) {
        Render(RoundRect16(c.x * 16, c.y * 16, c.w * 16, c.h * 16, c.r * 16));
        int expected = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                bool in = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                // Corner pixels lie within radius + 0.5 of the corner circle's centre.
                double cx =
                    x < c.x + c.r ? c.x + c.r : (x > c.x + c.w - 1 - c.r ? c.x + c.w - 1 - c.r : x);
                // Together cx and cy are the pixel clamped to the box of corner centres. Between
                // the corners the clamp returns the pixel's own coordinate, so that axis adds no
                // distance. In the first case pixel (10, 20) clamps to (14, 24), 5.66 away and
                // beyond 4.5, so it is dark; (10, 24) is 4 away and lit.
                double cy =
                    y < c.y + c.r ? c.y + c.r : (y > c.y + c.h - 1 - c.r ? c.y + c.h - 1 - c.r : y);
                in = in && std::hypot(x - cx, y - cy) <= c.r + 0.5;
                expected += in;
                ASSERT_EQ(Frame_Rgb(*frame, x, y) == kWhite, in)
                    << "rect " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        // Covers the rest of the frame, which the window does not reach.
        EXPECT_EQ(CountLit(), expected);
    }
}

TEST_F(RenderFixture, SquareRectOfHalfPixelWidthIsItsBox) {
    // With radius 0 the LINE_WIDTH is 8 sixteenths, which extends the box by half a pixel on each
    // side: 20 * 10 = 200 pixels. Column 30 and row 30 are the first ones outside.
    Render(RoundRect16(10 * 16, 20 * 16, 20 * 16, 10 * 16, 0));
    EXPECT_EQ(CountLit(), 200);
    EXPECT_EQ(Frame_Rgb(*frame, 10, 20), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 29, 29), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 30, 29), 0u);
    EXPECT_EQ(Frame_Rgb(*frame, 29, 30), 0u);
}

// One 2x2 bitmap per format the programs use, with the texel colours it
// must show (drawn over black with white colour, so alpha shows as
// darkening).
struct FormatCase {
    const char* name;
    uint8_t format;
    // Bytes from one row to the next, not texels: 4 for two 16-bit texels, 1 when both texels
    // share a byte.
    uint16_t stride;
    std::vector<uint8_t> bytes;
    // Raw palette bytes, left empty for formats that carry their colours in the texels.
    std::vector<uint8_t> palette;
    uint32_t expected[4]; // (0,0) (1,0) (0,1) (1,1)
};

TEST_F(RenderFixture, BitmapFormatsDecodeTheirTexels) {
    // Multi-byte texels are little-endian, so the RGB565 bytes 00 F8 mean 0xF800, pure red.
    // Sub-byte formats start at the high bits: L1 0x40 is dark, then lit. Short channels stretch
    // to 8 bits: the L2 value 1 becomes 255 / 3 = 0x55, the L4 value 8 becomes 8 * 17 = 0x88.
    // ARGB1555 0x7C00 is red with alpha 0 and so shows black.
    const FormatCase cases[] = {
        {"RGB565",
         kRgb565,
         4,
         {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF},
         {},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {"RGB332",
         kRgb332,
         2,
         {0xE0, 0x1C, 0x03, 0xFF},
         {},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {"ARGB1555",
         kArgb1555,
         4,
         {0x00, 0xFC, 0x00, 0x7C, 0xE0, 0x83, 0xFF, 0xFF},
         {},
         {0xFF0000, 0x000000, 0x00FF00, 0xFFFFFF}},
        {"ARGB4",
         kArgb4,
         4,
         {0x00, 0xFF, 0xF0, 0xF0, 0x0F, 0xF0, 0xFF, 0x0F},
         {},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {"L1", kL1, 1, {0x80, 0x40}, {}, {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF}},
        {"L2", kL2, 1, {0xC0, 0x10}, {}, {0xFFFFFF, 0x000000, 0x000000, 0x555555}},
        {"L4", kL4, 1, {0xF0, 0x08}, {}, {0xFFFFFF, 0x000000, 0x000000, 0x888888}},
        {"L8", kL8, 2, {0xFF, 0x00, 0x40, 0x80}, {}, {0xFFFFFF, 0x000000, 0x404040, 0x808080}},
        {"PALETTED565",
         kPaletted565,
         2,
         {1, 0, 0, 1},
         {0x00, 0xF8, 0x1F, 0x00},
         {0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF}},
        {"PALETTED4444",
         kPaletted4444,
         2,
         {0, 1, 1, 0},
         {0x00, 0xFF, 0x0F, 0xF0},
         {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000}},
        {"ARGB2",
         kArgb2,
         2,
         {0xF0, 0xCC, 0xC3, 0x3F},
         {},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
    };
    for (const FormatCase& c : cases) {
        // Clears the bytes of the case before, so that a shorter picture or palette cannot be
        // completed by old data.
        std::fill(ram.begin(), ram.end(), 0);
        // The offsets 256 and 4096 must match BitmapSource and PaletteSource in the list below.
        std::copy(c.bytes.begin(), c.bytes.end(), ram.begin() + 256);
        std::copy(c.palette.begin(), c.palette.end(), ram.begin() + 4096);
        Render({simdl::Clear(1, 1, 1), simdl::PaletteSource(4096), simdl::BitmapHandle(3),
                simdl::BitmapSource(256), simdl::BitmapLayout(c.format, c.stride, 2),
                simdl::BitmapSize(0, 0, 0, 2, 2), simdl::Begin(simdl::kBitmaps),
                simdl::Vertex2ii(40, 50, 3, 0), simdl::End(), simdl::Display()});
        // Texel i sits in column i % 2 and row i / 2, the order of the expected array.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Frame_Rgb(*frame, 40 + i % 2, 50 + i / 2), c.expected[i])
                << c.name << " texel " << i;
        EXPECT_EQ(Frame_Rgb(*frame, 42, 50), 0u) << c.name << ": drawn past its size";
    }
}

// PALETTED8 fetches one byte per texel at PALETTE_SOURCE + 4 * index, so a
// picture takes four passes (alpha, red, green, blue byte of the b g r a
// entries, one channel written per pass).  Entries: 0 opaque orange, 1
// transparent, 2 opaque blue-green, 3 half-transparent white; drawn over a
// grey clear colour.
TEST_F(RenderFixture, Paletted8FourPassesGiveThePaletteColours) {
    const uint8_t indices[4] = {0, 1, 2, 3};
    // One entry per four bytes, blue first: 10 80 F0 FF is the opaque colour 0xF08010.
    const uint8_t palette[16] = {0x10, 0x80, 0xF0, 0xFF, 0x11, 0x22, 0x33, 0x00,
                                 0xC0, 0x90, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    std::copy(indices, indices + 4, ram.begin() + 256);
    std::copy(palette, palette + 16, ram.begin() + 4096);
    // One word serves all passes, since only the palette address, the mask and the blending change
    // between them.
    const uint32_t draw = simdl::Vertex2ii(40, 50, 3, 0);
    // The alpha pass must come first. BlendFunc(1, 0) stores the palette's alpha byte in the
    // frame, and BlendFunc(3, 5) then weights each colour pass by that stored alpha and the
    // background by its complement. The colour passes mask alpha off, so the stored value is still
    // intact for the last of them. The offsets 3, 2, 1 and 0 pick the alpha, red, green and blue
    // bytes.
    Render({simdl::ClearColorRgb(0x404040),
            simdl::Clear(1, 1, 1),
            simdl::BitmapHandle(3),
            simdl::BitmapSource(256),
            simdl::BitmapLayout(kPaletted8, 2, 2),
            simdl::BitmapSize(0, 0, 0, 2, 2),
            simdl::Begin(simdl::kBitmaps),
            simdl::BlendFunc(1, 0),
            simdl::ColorMask(0, 0, 0, 1),
            simdl::PaletteSource(4096 + 3),
            draw,
            simdl::BlendFunc(3, 5),
            simdl::ColorMask(1, 0, 0, 0),
            simdl::PaletteSource(4096 + 2),
            draw,
            simdl::ColorMask(0, 1, 0, 0),
            simdl::PaletteSource(4096 + 1),
            draw,
            simdl::ColorMask(0, 0, 1, 0),
            simdl::PaletteSource(4096),
            draw,
            simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 40, 50), 0xF08010u);
    EXPECT_EQ(Frame_Rgb(*frame, 41, 50), 0x404040u); // transparent: the background
    EXPECT_EQ(Frame_Rgb(*frame, 40, 51), 0x0090C0u);
    // Half of white over 0x40: (255 * 128 + 64 * 127 + 127) / 255 = 160.
    EXPECT_EQ(Frame_Rgb(*frame, 41, 51), 0xA0A0A0u);
    EXPECT_EQ(Frame_Rgb(*frame, 42, 50), 0x404040u);
    // One pass alone shows the byte it fetched in every channel.
    Render({simdl::Clear(1, 1, 1), simdl::BitmapHandle(3), simdl::BitmapSource(256),
            simdl::BitmapLayout(kPaletted8, 2, 2), simdl::BitmapSize(0, 0, 0, 2, 2),
            simdl::BlendFunc(1, 0), simdl::Begin(simdl::kBitmaps), simdl::PaletteSource(4096 + 2),
            draw, simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 40, 50), 0xF0F0F0u);
    // Index 2 has a red byte of 0, so it shows black although its blue and green bytes are set.
    EXPECT_EQ(Frame_Rgb(*frame, 40, 51), 0u);
}

TEST_F(RenderFixture, BitmapColourIsMultipliedByColorRgbAndCellsStepByCellSize) {
    // Two 1x1 L8 cells: 0x00 and 0xFF; cell 1 drawn in COLOR_RGB (255, 128, 0).
    ram[100] = 0x00;
    ram[101] = 0xFF;
    // A cell takes stride * height = 1 byte, so cell 1 is read from address 101. White times
    // COLOR_RGB gives that colour, and black stays black.
    Render({simdl::Clear(1, 1, 1), simdl::BitmapHandle(1), simdl::BitmapSource(100),
            simdl::BitmapLayout(kL8, 1, 1), simdl::BitmapSize(0, 0, 0, 1, 1),
            simdl::ColorRgb(0xFF8000), simdl::Begin(simdl::kBitmaps), simdl::Vertex2ii(5, 5, 1, 0),
            simdl::Vertex2ii(6, 5, 1, 1), simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 5, 5), 0u);
    EXPECT_EQ(Frame_Rgb(*frame, 6, 5), 0xFF8000u);
}

TEST_F(RenderFixture, BitmapTransformScalesAndRepeatWraps) {
    // 2x1 RGB332: red, blue.  A = 128 halves the texel step: each texel twice.
    ram[0] = 0xE0;
    ram[1] = 0x03;
    // The transform is in 1/256 texel, so 128 moves half a texel per pixel. Pixels 0 to 7 read
    // texels 0, 0, 1, 1, 2, 2, 3, 3, and repeat wraps 2 and 3 back to 0 and 1. The drawn size of 8
    // is thus independent of the picture's two texels.
    Render({simdl::Clear(1, 1, 1), simdl::BitmapSource(0), simdl::BitmapLayout(kRgb332, 2, 1),
            simdl::BitmapSize(0, 1, 1, 8, 1), simdl::BitmapTransform(0, 128),
            simdl::Begin(simdl::kBitmaps), simdl::Vertex2f(0, 0), simdl::Display()});
    const uint32_t expected[8] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF,
                                  0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Frame_Rgb(*frame, x, 0), expected[x]) << x;
}

TEST_F(RenderFixture, BilinearFilterBlendsNeighbouringTexels) {
    // 2x1 RGB332: red, blue, drawn twice as wide.  Pixel 1 samples 0.75
    // texel (a quarter of the way from red's centre to blue's), pixel 2 1.25.
    ram[0] = 0xE0;
    ram[1] = 0x03;
    Render({simdl::Clear(1, 1, 1), simdl::BitmapSource(0), simdl::BitmapLayout(kRgb332, 2, 1),
            simdl::BitmapSize(1, 0, 0, 4, 1), simdl::BitmapTransform(0, 128),
            simdl::Begin(simdl::kBitmaps), simdl::Vertex2f(0, 0), simdl::Display()});
    // Three quarters of red is 191 = 0xBF and one quarter of blue is 64 = 0x40. Pixel 2 lies a
    // quarter before blue's centre and has the weights exchanged.
    EXPECT_EQ(Frame_Rgb(*frame, 1, 0), 0xBF0040u);
    EXPECT_EQ(Frame_Rgb(*frame, 2, 0), 0x4000BFu);
}

TEST_F(RenderFixture, BitmapOutsideChipMemoryDrawsNothing) {
    // The fixture maps only the first 64 KiB, and this source address lies far above that, so
    // there are no bytes to fetch and the bitmap has to be skipped.
    Render({simdl::Clear(1, 1, 1), simdl::BitmapSource(0x3FFF00),
            simdl::BitmapLayout(kRgb565, 200, 100), simdl::BitmapSize(0, 0, 0, 100, 100),
            simdl::Begin(simdl::kBitmaps), simdl::Vertex2f(0, 0), simdl::Display()});
    EXPECT_EQ(CountLit(), 0);
}

TEST_F(RenderFixture, ScissorClipsClearAndDrawing) {
    // The first clear comes before the scissor and fills the frame red. The second one is limited
    // to x 5 to 14 and y 6 to 9 and turns that box blue, then a green disc of radius 20 around
    // (30, 8) is cut by the same box.
    Render({simdl::ClearColorRgb(0xFF0000), simdl::Clear(1, 1, 1), simdl::ScissorXY(5, 6),
            simdl::ScissorSize(10, 4), simdl::ClearColorRgb(0x0000FF), simdl::Clear(1, 0, 0),
            simdl::ColorRgb(0x00FF00), simdl::PointSize(16 * 20), simdl::Begin(simdl::kPoints),
            simdl::Vertex2ii(30, 8, 0, 0), simdl::Display()});
    // 25 columns from the disc's centre, so the blue of the second clear remains.
    EXPECT_EQ(Frame_Rgb(*frame, 5, 6), 0x0000FFu);
    EXPECT_EQ(Frame_Rgb(*frame, 4, 6), 0xFF0000u);
    EXPECT_EQ(Frame_Rgb(*frame, 5, 10), 0xFF0000u);
    EXPECT_EQ(Frame_Rgb(*frame, 14, 9), 0x00FF00u); // inside scissor and disc
    EXPECT_EQ(Frame_Rgb(*frame, 15, 9), 0xFF0000u); // disc, but right of the scissor
    EXPECT_EQ(Frame_Rgb(*frame, 30, 30), 0xFF0000u);
}

TEST_F(RenderFixture, BlendingFollowsBlendFuncAndColorA) {
    // Alpha 128 over black gives 255 * 128 / 255 = 128 = 0x80. State may change between the vertex
    // pairs of one BEGIN, so the three rectangles share it.
    Render({simdl::ClearColorRgb(0x000000), simdl::Clear(1, 1, 1), simdl::ColorA(128),
            simdl::LineWidth(8), simdl::Begin(simdl::kRects), simdl::Vertex2ii(0, 0, 0, 0),
            simdl::Vertex2ii(9, 9, 0, 0),
            // ONE, ZERO writes the colour whatever its alpha.
            simdl::BlendFunc(1, 0), simdl::Vertex2ii(20, 0, 0, 0), simdl::Vertex2ii(29, 9, 0, 0),
            // ONE, ONE adds: red + the half-grey below it.
            simdl::ColorRgb(0xFF0000), simdl::ColorA(255), simdl::BlendFunc(1, 1),
            simdl::Vertex2ii(5, 0, 0, 0), simdl::Vertex2ii(5, 0, 0, 0), simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 2, 2), 0x808080u);
    EXPECT_EQ(Frame_Rgb(*frame, 22, 2), 0xFFFFFFu);
    // Red saturates: 0xFF + 0x80 is held at 0xFF, while green and blue keep the 0x80 from below.
    EXPECT_EQ(Frame_Rgb(*frame, 5, 0), 0xFF8080u);
}

TEST_F(RenderFixture, AlphaFuncRejectsTransparentTexels) {
    ram[0] = 0x00; // L8: transparent, then opaque
    ram[1] = 0xFF;
    // AlphaFunc(4, 1) passes alpha of at least 1, so the texel 0x00 is dropped and 0xFF is drawn.
    Render({simdl::ClearTag(0), simdl::Clear(1, 1, 1), simdl::AlphaFunc(4, 1), simdl::Tag(9),
            simdl::BitmapSource(0), simdl::BitmapLayout(kL8, 2, 1),
            simdl::BitmapSize(0, 0, 0, 2, 1), simdl::Begin(simdl::kBitmaps), simdl::Vertex2f(0, 0),
            simdl::Display()});
    // The tag tells the two cases apart where colour could not, as a transparent texel over black
    // looks black either way. A rejected pixel keeps the cleared tag.
    EXPECT_EQ(Frame_Tag(*frame, 0, 0), 0);
    EXPECT_EQ(Frame_Tag(*frame, 1, 0), 9);
}

TEST_F(RenderFixture, SaveRestoreBringsBackTheWholeState) {
    // Contexts nest, last saved first restored. The first restore drops blue and returns to green,
    // size 160 and tag 4; the second returns to red, size 16 and tag 3. The second point is drawn
    // after that restore without a new BEGIN.
    Render({simdl::Clear(1, 1, 1), simdl::ColorRgb(0xFF0000), simdl::PointSize(16), simdl::Tag(3),
            simdl::SaveContext(), simdl::ColorRgb(0x00FF00), simdl::PointSize(160), simdl::Tag(4),
            simdl::SaveContext(), simdl::ColorRgb(0x0000FF), simdl::RestoreContext(),
            simdl::Begin(simdl::kPoints), simdl::Vertex2ii(50, 50, 0, 0), simdl::RestoreContext(),
            simdl::Vertex2ii(100, 50, 0, 0), simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 50, 50), 0x00FF00u);
    // 9 pixels from the centre, which is lit only if the size was restored together with the
    // colour.
    EXPECT_EQ(Frame_Rgb(*frame, 59, 50), 0x00FF00u); // radius 10
    EXPECT_EQ(Frame_Tag(*frame, 50, 50), 4);
    EXPECT_EQ(Frame_Rgb(*frame, 100, 50), 0xFF0000u);
    EXPECT_EQ(Frame_Rgb(*frame, 102, 50), 0u); // radius 1
    EXPECT_EQ(Frame_Tag(*frame, 100, 50), 3);
}

TEST_F(RenderFixture, TagsAreWrittenOnlyWhereDrawnAndWhileTagMaskIsOn) {
    // The clear gives the frame tag 1. TAG_MASK 0 stops tag writes but not colour, so the second
    // rectangle is white and still tagged 1. The final Clear(0, 0, 0) selects no buffer and must
    // leave colours and tags alone.
    Render({simdl::ClearTag(1), simdl::Clear(1, 1, 1), simdl::LineWidth(8),
            simdl::Begin(simdl::kRects), simdl::Tag(7), simdl::Vertex2ii(10, 10, 0, 0),
            simdl::Vertex2ii(19, 19, 0, 0), simdl::TagMask(0), simdl::Tag(9),
            simdl::Vertex2ii(30, 10, 0, 0), simdl::Vertex2ii(39, 19, 0, 0), simdl::Clear(0, 0, 0),
            simdl::Display()});
    EXPECT_EQ(Frame_Tag(*frame, 15, 15), 7);
    EXPECT_EQ(Frame_Tag(*frame, 20, 15), 1);
    EXPECT_EQ(Frame_Tag(*frame, 35, 15), 1); // drawn with TAG_MASK off
    EXPECT_EQ(Frame_Rgb(*frame, 35, 15), kWhite);
}

TEST_F(RenderFixture, VertexFormatAndTranslateScaleTheCoordinates) {
    // Vertex2f follows VERTEX_FORMAT: format 0 counts whole pixels, format 2 quarter pixels.
    // Vertex2ii is in whole pixels regardless. The translation is in 1/16 pixel and applies to
    // both: 10 + 250 = 260. A second VertexTranslateX replaces the first, so the last point ends
    // at -1 and not at 249.
    Render({simdl::Clear(1, 1, 1), simdl::PointSize(8), simdl::Begin(simdl::kPoints),
            simdl::VertexFormat(0), simdl::Vertex2f(10, 20), simdl::VertexFormat(2),
            simdl::Vertex2f(40 * 4, 20 * 4), simdl::VertexTranslateX(250 * 16),
            simdl::Vertex2ii(10, 30, 0, 0), simdl::VertexTranslateX(-16),
            simdl::Vertex2f(0, 40 * 4), simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 10, 20), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 40, 20), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 260, 30), kWhite);
    EXPECT_EQ(CountLit(), 3); // the fourth point lies at x = -1
}

TEST_F(RenderFixture, ColorMaskProtectsChannels) {
    Render({simdl::ClearColorRgb(0x102030), simdl::Clear(1, 1, 1), simdl::ColorMask(1, 0, 1, 1),
            simdl::ColorRgb(0xFFFFFF), simdl::PointSize(16), simdl::Begin(simdl::kPoints),
            simdl::Vertex2ii(3, 3, 0, 0), simdl::Display()});
    // Green is masked off and keeps 0x20 from the clear colour, while red and blue take the white.
    EXPECT_EQ(Frame_Rgb(*frame, 3, 3), 0xFF20FFu);
    EXPECT_EQ(Frame_Rgb(*frame, 0, 0), 0x102030u);
}

TEST_F(RenderFixture, StencilMasksASecondShape) {
    // Mark a stripe in the stencil, then draw only where it is set.
    Render({simdl::Clear(1, 1, 1), simdl::ColorMask(0, 0, 0, 0), simdl::StencilOp(1, 2),
            simdl::StencilFunc(7, 1, 255), simdl::LineWidth(8), simdl::Begin(simdl::kRects),
            simdl::Vertex2ii(0, 0, 0, 0), simdl::Vertex2ii(4, 9, 0, 0),
            simdl::ColorMask(1, 1, 1, 1), simdl::StencilFunc(5, 1, 255), simdl::StencilOp(1, 1),
            simdl::Vertex2ii(0, 0, 0, 0), simdl::Vertex2ii(9, 9, 0, 0), simdl::Display()});
    EXPECT_EQ(Frame_Rgb(*frame, 4, 5), kWhite);
    EXPECT_EQ(Frame_Rgb(*frame, 5, 5), 0u);
}

TEST_F(RenderFixture, CallReturnAndJumpAreFollowedAndLoopsEnd) {
    // 0: CALL 4; 1: point; 2: DISPLAY; ...; 4: COLOR_RGB red; 5: RETURN
    RenderResult r = Render({simdl::Call(4), simdl::Vertex2ii(7, 7, 0, 0), simdl::Display(),
                             simdl::Nop(), simdl::ColorRgb(0xFF0000), simdl::Return()});
    EXPECT_TRUE(r.reachedDisplay);
    EXPECT_EQ(CountLit(), 0); // no BEGIN: the vertex draws nothing
    r = Render({simdl::Clear(1, 1, 1), simdl::Begin(simdl::kPoints), simdl::Call(5),
                simdl::Vertex2ii(7, 7, 0, 0), simdl::Display(), simdl::ColorRgb(0xFF0000),
                simdl::Return()});
    // The vertex is red, so the colour set at word 5 outlived the RETURN to word 3.
    EXPECT_EQ(Frame_Rgb(*frame, 7, 7), 0xFF0000u);
    // A list that jumps to its own start has no end of its own; the renderer has to give up and
    // report that DISPLAY was not reached.
    r = Render({simdl::Nop(), simdl::Jump(0)});
    EXPECT_FALSE(r.reachedDisplay);
    // Running off the end of the list without DISPLAY gives the same report.
    r = Render({simdl::Clear(1, 1, 1)});
    EXPECT_FALSE(r.reachedDisplay);
}

// One lit, tagged pixel at logical (10, 20) and where each REG_ROTATE value
// puts it on the 320 x 240 panel (worked out by hand from the table in Frame.h).
struct RotateCase {
    uint32_t rotate;
    int panelX, panelY;
};
// Rotate 1 mirrors both axes: 319 - 10 = 309 and 239 - 20 = 219. Values 2, 3, 6 and 7 exchange the
// axes; for 2, panel x is the logical y = 20 and panel y is 239 - 10 = 229.
const RotateCase kRotateCases[] = {
    {0, 10, 20},  {1, 309, 219}, {2, 20, 229}, {3, 299, 10},
    {4, 309, 20}, {5, 10, 219},  {6, 20, 10},  {7, 299, 229},
};

TEST_F(RenderFixture, RotationPutsALogicalPixelOnItsPanelPixel) {
    auto panel = std::make_unique<Frame>();
    for (const RotateCase& c : kRotateCases) {
        // The temporary vector lives until the call returns, so its data pointer is valid
        // throughout. The count 8 has to match the number of words in the list. The logical width
        // follows the rotation, as portrait screens are narrower.
        renderer.Render(std::vector<uint32_t>{simdl::ClearTag(0), simdl::Clear(1, 1, 1),
                                              simdl::Tag(5), simdl::LineWidth(8),
                                              simdl::Begin(simdl::kRects),
                                              simdl::Vertex2ii(10, 20, 0, 0),
                                              simdl::Vertex2ii(10, 20, 0, 0), simdl::Display()}
                            .data(),
                        8, memory, handles, *frame, Rotate_LogicalWidth(c.rotate));
        Frame_ToPanel(*frame, *panel, c.rotate);
        // The count rules out a second copy of the pixel, and the checks after it fix its place
        // and tag.
        int lit = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                lit += Frame_Rgb(*panel, x, y) != 0;
        EXPECT_EQ(lit, 1) << "rotate " << c.rotate;
        EXPECT_EQ(Frame_Rgb(*panel, c.panelX, c.panelY), kWhite) << "rotate " << c.rotate;
        EXPECT_EQ(Frame_Tag(*panel, c.panelX, c.panelY), 5) << "rotate " << c.rotate;
        // Starting from -1 makes an output that was not written fail the comparison.
        int lx = -1, ly = -1;
        Rotate_ToLogical(c.rotate, c.panelX, c.panelY, lx, ly);
        EXPECT_EQ(lx, 10) << "rotate " << c.rotate;
        EXPECT_EQ(ly, 20) << "rotate " << c.rotate;
    }
}

TEST_F(RenderFixture, PortraitDrawsOnA240By320Screen) {
    auto panel = std::make_unique<Frame>();
    // A full-screen rectangle fills the panel, and the logical corners land on
    // the four panel corners; x = 240 is already off the logical screen.
    renderer.Render(
        std::vector<uint32_t>{
            simdl::Clear(1, 1, 1), simdl::ColorRgb(0x00FF00), simdl::Begin(simdl::kRects),
            simdl::Vertex2f(-8, -8), simdl::Vertex2f(4000, 6000), simdl::ColorRgb(0xFF0000),
            simdl::Begin(simdl::kPoints), simdl::PointSize(8), simdl::Vertex2ii(0, 319, 0, 0),
            simdl::Vertex2ii(239, 0, 0, 0), simdl::Vertex2ii(240, 100, 0, 0), simdl::Display()}
            .data(),
        12, memory, handles, *frame, Rotate_LogicalWidth(2));
    // The rectangle reaches from -0.5 to 250 by 375 pixels, beyond the 240 x 320 screen on each
    // side, so the overhang has to be clipped and not wrapped into other rows.
    Frame_ToPanel(*frame, *panel, 2);
    int green = 0, red = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            green += Frame_Rgb(*panel, x, y) == 0x00FF00u;
            red += Frame_Rgb(*panel, x, y) == 0xFF0000u;
        }
    // Green and red together account for the whole panel, which leaves no pixel unfilled by the
    // turn.
    EXPECT_EQ(green + red, kFramePixels);
    // Three points were sent; a third red pixel would mean that the one at x = 240 had wrapped
    // round.
    EXPECT_EQ(red, 2);
    EXPECT_EQ(Frame_Rgb(*panel, 319, 239), 0xFF0000u); // logical (0, 319)
    EXPECT_EQ(Frame_Rgb(*panel, 0, 0), 0xFF0000u);     // logical (239, 0)
}

TEST(Rotate, PanelAndLogicalMapsAreInverseOnEveryPixel) {
    // Going from panel to logical and back must return the start. Both screens have the same
    // number of pixels, so with the range check this also proves that no two panel pixels share a
    // logical one.
    for (uint32_t rotate = 0; rotate < 8; ++rotate) {
        int wrong = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x) {
                int lx, ly, px, py;
                Rotate_ToLogical(rotate, x, y, lx, ly);
                // The range check counts separately, because a pair of maps could undo each other
                // while leaving the logical screen.
                wrong += lx < 0 || ly < 0 || lx >= Rotate_LogicalWidth(rotate) ||
                         ly >= Rotate_LogicalHeight(rotate);
                Rotate_ToPanel(rotate, lx, ly, px, py);
                wrong += px != x || py != y;
            }
        EXPECT_EQ(wrong, 0) << "rotate " << rotate;
    }
}

} // namespace
