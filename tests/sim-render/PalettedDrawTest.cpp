// A PALETTED8 picture drawn through the widget framework's four-pass method
// (Bitmap_Draw) onto the chip model: every pixel shows its palette entry.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "FramePhase.h"
#include "GpuAlloc.h"
#include "PngWriter.h"
#include "UiReset.h"

namespace {

// The width is eight stripes times four columns, which is why x / 4 indexes kStripes.
constexpr int kWidth = 32, kHeight = 8;
// Eight stripes of four columns, low and high entries; 255 is transparent.
constexpr uint8_t kStripes[8] = {0, 1, 7, 64, 128, 200, 254, 255};
constexpr uint32_t kBackground = 0x304050;

// Entry i as ARGB: a colour whose three channels all differ.
uint32_t Entry(int i) {
    // The colour bits are white although alpha is 0, so a draw that ignored alpha would show white
    // instead of the background.
    if (i == 255) return 0x00FFFFFF;
    // Entry 7, for example, has red 7, green 248 and blue 7 * 37 = 259 & 0xFF = 3, which gives
    // 0xFF07F803.
    return 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 37 & 0xFF);
}

class PalettedDraw : public ChipFixture {
  protected:
    void ResetLayers() override { Ui_ResetForTest(); }
    // Runs after a failed ASSERT too, so the files and the render phase do not leak into the next
    // test. The phase goes back to idle before the base class tears down.
    void TearDown() override {
        for (const std::string& p : paths)
            std::remove(p.c_str());
        FramePhase_Set(FRAME_PHASE_IDLE);
        ChipFixture::TearDown();
    }
    // The process id in the name keeps test processes running at the same time apart. The stream
    // is a temporary that closes at the end of its statement, so the file is complete when its
    // path is returned. TearDown deletes it.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path =
            ::testing::TempDir() + "paletted_" + std::to_string(::getpid()) + "_" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        paths.push_back(path);
        return path;
    }
    std::vector<std::string> paths;
};

TEST_F(PalettedDraw, FourPassDrawingShowsThePaletteColoursExactly) {
    std::vector<uint8_t> indices(kWidth * kHeight), palette(1024);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices[size_t(y * kWidth + x)] = kStripes[x / 4];
    for (int i = 0; i < 256; ++i) // b g r a in memory
        for (int k = 0; k < 4; ++k)
            palette[size_t(4 * i + k)] = uint8_t(Entry(i) >> (8 * k));
    // These strings must outlive info, which holds their c_str() pointers.
    const std::string indexPath = Write("index.bin", indices);
    const std::string palettePath = Write("palette.bin", palette);
    BitmapInfo info{kWidth,
                    kHeight,
                    kWidth,
                    BITMAP_PALETTED8,
                    kWidth * kHeight,
                    indexPath.c_str(),
                    kGpuAllocNone,
                    -1,
                    palettePath.c_str(),
                    kGpuAllocNone,
                    nullptr,
                    nullptr,
                    0,
                    1,
                    1,
                    0};

    // The phase is set before the first display-list word and stays until TearDown.
    FramePhase_Set(FRAME_PHASE_RENDER);
    testing::internal::CaptureStdout(); // loads and bindings are reported
    CoCmd_DlStart();
    Gfx_EmitDl(dl::ClearColorRgb(kBackground));
    Gfx_EmitDl(dl::Clear(1, 1, 1));
    Bitmap_Draw(20, 30, &info, 0, 0xFFFFFFFF);
    Gfx_EmitDl(dl::Display());
    CoCmd_Swap();
    // The frame list is read below, so the queued commands have to be finished first.
    Hal_WaitCmdIdle(&hal);
    testing::internal::GetCapturedStdout();

    // Four passes, PALETTE_SOURCE on the alpha, red, green and blue bytes.
    ASSERT_EQ(chip->Frames().size(), 1u);
    const std::vector<uint32_t>& list = chip->Frames().back().displayList;
    // Each comparison adds 0 or 1. The passes repeat the same vertex word, so counting that word
    // counts the passes. The handle is read from info after the draw.
    int draws = 0;
    for (uint32_t w : list)
        draws += w == dl::Vertex2ii(20, 30, uint32_t(info.handle), 0);
    EXPECT_EQ(draws, 4);

    const simrender::Frame& f = ChipDraw_LastFrame(*chip);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t entry = Entry(kStripes[x / 4]);
            // Only the last stripe, columns 28 to 31, has alpha 0 and expects the background.
            const uint32_t expected = (entry >> 24) ? (entry & 0xFFFFFF) : kBackground;
            const uint32_t shown = simrender::Frame_Rgb(f, 20 + x, 30 + y);
            wrong += shown != expected;
            EXPECT_EQ(shown, expected) << "pixel " << x << "," << y;
            // Stops at the fifth wrong pixel, so a broken picture does not print 256 failures.
            if (wrong > 4) FAIL();
        }
    // The pixels directly left and right of the picture, x = 19 and x = 52, must be untouched.
    EXPECT_EQ(simrender::Frame_Rgb(f, 19, 30), kBackground);
    EXPECT_EQ(simrender::Frame_Rgb(f, 20 + kWidth, 30), kBackground);
    // Saves the frame as a picture for viewing when the variable names a directory; the result of
    // the test does not depend on it.
    if (const char* dir = std::getenv("MARLUNE_TEST_PICTURES"))
        simrender::Png_WriteFrame(f, (std::string(dir) + "/paletted8.png").c_str());
}

} // namespace
