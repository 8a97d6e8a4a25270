/*
 * Checks how pictures and ROM fonts are loaded into graphics memory, bound to handles and drawn,
 * by comparing the co-processor commands, display-list words and printed messages with exact
 * expectations. The fixture stands in the render phase and writes small raw files to the temporary
 * directory, which the picture records then name. A test binds or draws, looks at the log, and
 * calls Clear or NextFrame so that the next check sees new words only. Handles and allocations
 * outlive such a reset, and many of the tests depend on that.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "UiReset.h"
#include "Widget.h"

namespace {

using Words = std::vector<uint32_t>;

class BitmapTest : public ChipFixture {
  protected:
    void ResetLayers() override { Ui_ResetForTest(); }
    void SetUp() override {
        ChipFixture::SetUp();
        // Binding is refused outside the render phase, so the tests start inside it. The one that
        // needs the refusal changes the phase itself.
        FramePhase_Set(FRAME_PHASE_RENDER);
        dir = ::testing::TempDir() + "bitmap_" + std::to_string(::getpid()) + "_";
        rawPath = Write("raw.bin", 4096);
        palettePath = Write("palette.bin", 1024);
    }
    void TearDown() override {
        for (const std::string& p : paths)
            std::remove(p.c_str());
        FramePhase_Set(FRAME_PHASE_IDLE);
        ChipFixture::TearDown();
    }
    // Byte i of the file is i * 13 cut to eight bits: byte 1 is 13 and byte 20 is 260 - 256 = 4.
    // The path goes into paths, from which TearDown removes the files.
    std::string Write(const std::string& name, size_t size) {
        std::string path = dir + name;
        std::vector<char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 13);
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        paths.push_back(path);
        return path;
    }
    // Describes a picture of the given shape over the shared 4096-byte file. The size is set to
    // 4096 whatever the width and height, so each such picture reserves that much and addresses
    // are easy to predict. The path is handed over as a bare pointer into rawPath, so rawPath must
    // not change while a record is in use.
    BitmapInfo Raw(int width, int height, int format = BITMAP_ARGB1555) {
        BitmapInfo info = Bitmap_Argb1555(width, height, rawPath.c_str());
        info.format = format;
        info.size = 4096;
        return info;
    }
    // The frame loop's per-frame reset between two frames.
    void NextFrame() {
        // The log is cleared last, so that what follows in the test is the new frame's output
        // alone.
        Dl_Reset();
        GpuAlloc_Sweep(GpuAlloc_Instance());
        Clear();
    }
    std::string Quiet(void (*fn)(BitmapTest*), BitmapTest* self) {
        testing::internal::CaptureStdout();
        fn(self);
        return testing::internal::GetCapturedStdout();
    }

    std::string dir, rawPath, palettePath;
    std::vector<std::string> paths;
};

TEST_F(BitmapTest, RecordIsFiftyTwoBytesOnTheTarget) {
#if UINTPTR_MAX == 0xFFFFFFFF
    // The full size can be fixed only for 4-byte pointers. Wider ones change it, so the other
    // branch compares the order of some fields instead.
    EXPECT_EQ(sizeof(BitmapInfo), 52u);
#else
    // Field order on the host, where pointers are wider.
    EXPECT_LT(offsetof(BitmapInfo, size), offsetof(BitmapInfo, file));
    EXPECT_LT(offsetof(BitmapInfo, handle), offsetof(BitmapInfo, paletteFile));
    EXPECT_LT(offsetof(BitmapInfo, secondFile), offsetof(BitmapInfo, layer));
    EXPECT_LT(offsetof(BitmapInfo, layer), offsetof(BitmapInfo, compressed));
#endif
}

// The first draw allocates, loads, sends one CMD_SETBITMAP and selects the handle. The same draw
// in later frames must print nothing and send no setup, which shows that the record's binding is
// kept.
TEST_F(BitmapTest, FirstDrawLoadsBindsAndLaterFramesReuseTheHandle) {
    BitmapInfo info = Raw(32, 32);
    // Slot sequences survive re-initialisation; the allocation takes the next.
    int sequence = GpuAlloc_Instance()->ids[0].sequence + 1;
    testing::internal::CaptureStdout();
    Bitmap_Draw(10, 20, &info, 0, 0xFFFFFFFF);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Allocated space for bitmap " + rawPath +
                       "\nUse handle 0, addr 0, gpu alloc 0, " + std::to_string(sequence) +
                       ", file " + rawPath + "\n");
    auto setBitmaps = Commands(CMD_SETBITMAP);
    ASSERT_EQ(setBitmaps.size(), 1u);
    // Only the first four arguments are compared: address, format, width and height.
    EXPECT_EQ(std::vector<int64_t>(setBitmaps[0]->args.begin(), setBitmaps[0]->args.begin() + 4),
              (std::vector<int64_t>{0, BITMAP_ARGB1555, 32, 32}));
    EXPECT_EQ(DlSent(),
              (Words{dl::BitmapHandle(0), dl::Begin(dl::BITMAPS), dl::Vertex2ii(10, 20, 0, 0)}));

    for (int frame = 0; frame < 3; ++frame) {
        NextFrame();
        testing::internal::CaptureStdout();
        Bitmap_Draw(10, 20, &info, 0, 0xFFFFFFFF);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(Commands(CMD_SETBITMAP).empty());
        // Begin goes out again because the frame reset forgets the current primitive. The
        // BitmapHandle word belonged to the setup and is gone.
        EXPECT_EQ(DlSent(), (Words{dl::Begin(dl::BITMAPS), dl::Vertex2ii(10, 20, 0, 0)}));
    }
}

// The shared description of the tests' and tools' pictures: a picture
// reserves exactly its own bytes and stays loaded over later frames.
TEST_F(BitmapTest, Argb1555PictureReservesItsBytesAndStaysLoaded) {
    // 8 x 4 pixels of two bytes make 64 bytes, so a second picture placed right behind the first
    // starts at address 64.
    std::string file = Write("picture.bin", 8 * 4 * 2);
    BitmapInfo first = Bitmap_Argb1555(8, 4, file.c_str());
    BitmapInfo second = Bitmap_Argb1555(8, 4, file.c_str());
    testing::internal::CaptureStdout();
    Bitmap_Draw(0, 0, &first, 0, 0xFFFFFFFF);
    // Two resets pass without a draw of the first picture. If a sweep gave its bytes back, the
    // second picture would land at address 0 instead of 64.
    NextFrame();
    NextFrame();
    Bitmap_Draw(0, 0, &second, 0, 0xFFFFFFFF);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("addr 64, "), std::string::npos)
        << "the second picture follows the first's 64 bytes, which stayed reserved:\n"
        << out;
    auto setBitmaps = Commands(CMD_SETBITMAP);
    ASSERT_EQ(setBitmaps.size(), 1u) << "only the second picture's, this frame";
    EXPECT_EQ(std::vector<int64_t>(setBitmaps[0]->args.begin(), setBitmaps[0]->args.begin() + 4),
              (std::vector<int64_t>{64, BITMAP_ARGB1555, 8, 4}));
    EXPECT_EQ(first.compressed, 0);
}

TEST_F(BitmapTest, ThirtySecondBitmapOfAFrameFallsBackToHandleFifteen) {
    std::vector<BitmapInfo> infos;
    // 33 pictures are two more than the 31 handles that can be kept, so the fall-back is seen
    // twice in a row.
    for (int i = 0; i < 33; ++i)
        infos.push_back(Raw(8, 8));
    std::vector<int> handles;
    testing::internal::CaptureStdout();
    for (auto& info : infos)
        handles.push_back(Bitmap_BindHandle(&info));
    testing::internal::GetCapturedStdout();
    // Handle 15 is left out of the normal run: picture 14 gets 14, picture 15 gets 16 and picture
    // 30 gets 31. Pictures 31 and 32 then share 15.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(handles[static_cast<size_t>(i)], i < 15 ? i : i + 1) << i;
    EXPECT_EQ(handles[31], 15);
    EXPECT_EQ(handles[32], 15);
    // Handle 15 is never cached: the fall-back binds again on every use.
    Clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Bitmap_BindHandle(&infos[31]), 15);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Commands(CMD_SETBITMAP).size(), 1u);
}

// A refused draw must leave no trace: no setup command, no display-list word and no mark on the
// record that would stop the later draw in the render phase from binding it.
TEST_F(BitmapTest, BindingOutsideTheRenderPassIsRefusedThenRetried) {
    BitmapInfo info = Raw(16, 16);
    FramePhase_Set(FRAME_PHASE_UPDATE);
    testing::internal::CaptureStdout();
    Bitmap_Draw(0, 0, &info, 0, 0xFFFFFFFF);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Can only setup bitmap during render pass\n"), std::string::npos);
    EXPECT_TRUE(Commands(CMD_SETBITMAP).empty());
    EXPECT_TRUE(DlSent().empty());
    FramePhase_Set(FRAME_PHASE_RENDER);
    testing::internal::CaptureStdout();
    Bitmap_Draw(0, 0, &info, 0, 0xFFFFFFFF);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Commands(CMD_SETBITMAP).size(), 1u);
}

TEST_F(BitmapTest, MissingAssetIsReportedFreedAndRetriedNextFrame) {
    BitmapInfo info = Raw(16, 16);
    // This string has to outlive the loop, because the record keeps only a pointer to its
    // characters.
    std::string missing = dir + "Signal_Green.bin";
    info.file = missing.c_str();
    // Both rounds expect the same text, so the failure is not remembered and the file is tried
    // again. The used size of 0 shows that the space taken before the open failed was given back.
    for (int frame = 0; frame < 2; ++frame) {
        testing::internal::CaptureStdout();
        Bitmap_Draw(0, 0, &info, 0, 0xFFFFFFFF);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Allocated space for bitmap " + missing + "\nUnable to open file: \"" +
                           missing + "\"\nFailed to load bitmap from file\n");
        EXPECT_EQ(GpuAlloc_Used(GpuAlloc_Instance()), 0u);
        EXPECT_TRUE(DlSent().empty());
        NextFrame();
    }
}

TEST_F(BitmapTest, LoadMessagesForNullInfoFullMemoryAndBadPalette) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Bitmap_Load(nullptr), -1);
    EXPECT_EQ(Bitmap_LoadPalette(nullptr), -1);
    BitmapInfo huge = Raw(16, 16);
    // 0x200000 is 2 MiB, more than the allocator can place, so the load stops before any file is
    // opened.
    huge.size = 0x200000;
    EXPECT_EQ(Bitmap_Load(&huge), -1);
    BitmapInfo wrong = Raw(16, 16);
    // The palette file exists, but the record's format is ARGB1555, which takes no palette. It is
    // the format that makes the load fail.
    wrong.paletteFile = palettePath.c_str();
    EXPECT_EQ(Bitmap_LoadPalette(&wrong), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Bitmap info is NULL\nBitmap info is NULL\nUnable to allocate space for bitmap\n"
              "Unknown palette format, cannot load\n");
}

TEST_F(BitmapTest, RomFontIsBoundOnceAcrossFrames) {
    testing::internal::CaptureStdout();
    // Font 28 is bound three times, once after a frame reset, yet only one line may be printed for
    // it. Font 26 then takes the next handle.
    int h = Font_BindHandle(28);
    EXPECT_EQ(Font_BindHandle(28), h);
    NextFrame();
    EXPECT_EQ(Font_BindHandle(28), h);
    EXPECT_EQ(Font_BindHandle(26), h + 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Use handle 0, font 28\nUse handle 1, font 26\n");
    EXPECT_EQ(Font_BindHandle(12), 12) << "non-ROM fonts are handle numbers already";
}

TEST_F(BitmapTest, CellBeyond127SelectsThePage) {
    BitmapInfo info = Raw(8, 4); // stride 16, 64 bytes per cell
    testing::internal::CaptureStdout();
    uint8_t h = Bitmap_BindHandle(&info);
    testing::internal::GetCapturedStdout();
    Clear();
    // Cell 130 is 128 + 2. The bitmap source moves on by 128 cells of 64 bytes, which is 8192, and
    // the cell word carries the remaining 2.
    Bitmap_SelectCell(h, 130);
    EXPECT_EQ(DlSent(), (Words{dl::BitmapSource(((16 * 4 * 1) & 0x7FFF) * 128), dl::Cell(2)}));
    Clear();
    // 131 is 128 + 3, so the page chosen above still fits and the vertex carries cell 3.
    // Bitmap_DrawCell sends no Begin of its own, unlike Bitmap_Draw.
    Bitmap_DrawCell(5, 6, h, 131); // same page: just the vertex
    EXPECT_EQ(DlSent(), (Words{dl::Vertex2ii(5, 6, h, 3)}));
    Clear();
    // Vertex2ii has room for the cell number but Vertex2f has not, so here the cell goes out as a
    // word of its own.
    Bitmap_DrawCell(600, 7, h, 1); // back to page 0, outside 0..511: VERTEX2F in whole pixels
    EXPECT_EQ(DlSent(),
              (Words{dl::VertexFormat(0), dl::BitmapSource(0), dl::Cell(1), dl::Vertex2f(600, 7)}));
}

// The picture is drawn once per palette byte. The first pass writes only alpha, from byte 3 of the
// palette entries. The next three write red, green and blue from bytes 2, 1 and 0, blended by the
// alpha already in place. The order matters, since the colour passes read what the alpha pass
// left. The saved context brings the blend and mask settings back afterwards.
TEST_F(BitmapTest, PalettedEightDrawsFourPasses) {
    BitmapInfo info = Raw(16, 16, BITMAP_PALETTED8);
    info.paletteFile = palettePath.c_str();
    testing::internal::CaptureStdout();
    Bitmap_Draw(1, 2, &info, 0, 0xFFFFFFFF);
    testing::internal::GetCapturedStdout();
    uint32_t p = 4096; // the palette follows the bitmap
    uint32_t v = dl::Vertex2ii(1, 2, 0, 0);
    EXPECT_EQ(
        DlSent(),
        (Words{dl::BitmapHandle(0), dl::Begin(dl::BITMAPS), dl::SaveContext(),
               dl::AlphaFunction(dl::ALWAYS, 0), dl::BlendFunc(dl::ONE, dl::ZERO),
               dl::ColorMask(0, 0, 0, 1), dl::PaletteSource(p + 3), v,
               dl::BlendFunc(dl::DST_ALPHA, dl::ONE_MINUS_DST_ALPHA), dl::ColorMask(1, 0, 0, 0),
               dl::PaletteSource(p + 2), v, dl::ColorMask(0, 1, 0, 0), dl::PaletteSource(p + 1), v,
               dl::ColorMask(0, 0, 1, 0), dl::PaletteSource(p), v, dl::RestoreContext()}));
}

// The mask's cells 2 and 3 are added into alpha with weights 0x55 and 0xAA, so a pixel set in both
// reaches 0xFF. The colour layer's cell 3 is then multiplied by that alpha, and its cell 2 is
// added with the inverse weight. The colour cells are the mask's cell 2 plus the offset 1, and the
// one before it.
TEST_F(BitmapTest, TwoLayerImageDrawsFourPassesWithTheColourLayerScaled) {
    BitmapInfo colour = Raw(8, 8);
    BitmapInfo mask = Raw(32, 32, BITMAP_TWO_LAYER);
    mask.layer = &colour;
    mask.layerCellOffset = 1;
    testing::internal::CaptureStdout();
    Bitmap_Draw(4, 5, &mask, 2, 0xFFFFFFFF);
    testing::internal::GetCapturedStdout();
    auto setBitmaps = Commands(CMD_SETBITMAP);
    ASSERT_EQ(setBitmaps.size(), 2u);
    EXPECT_EQ(setBitmaps[0]->args[1], BITMAP_L1) << "the two-layer format is sent as L1";
    EXPECT_EQ(DlSent(),
              (Words{dl::BitmapHandle(0), dl::BitmapHandle(1), dl::Begin(dl::BITMAPS),
                     dl::BitmapSize(0, 0, 0, 32, 32), dl::BitmapSizeH(32, 32), dl::SaveContext(),
                     dl::BlendFunc(dl::ONE, dl::ZERO), dl::ColorA(0x55), dl::Vertex2ii(4, 5, 0, 2),
                     dl::BlendFunc(dl::ONE, dl::ONE), dl::ColorA(0xAA), dl::Vertex2ii(4, 5, 0, 3),
                     dl::ColorMask(1, 1, 1, 0), dl::BlendFunc(dl::DST_ALPHA, dl::ZERO),
                     dl::Vertex2ii(4, 5, 1, 3), dl::BlendFunc(dl::ONE_MINUS_DST_ALPHA, dl::ONE),
                     dl::Vertex2ii(4, 5, 1, 2), dl::RestoreContext()}));
    auto scales = Commands(CMD_SCALE);
    ASSERT_EQ(scales.size(), 1u);
    // The 8-pixel colour layer has to cover the 32-pixel mask: 32 / 8 = 4, written as 16.16 fixed
    // point.
    EXPECT_EQ(scales[0]->args[0], 4 << 16);
    EXPECT_EQ(Commands(CMD_LOADIDENTITY).size(), 1u);
    EXPECT_EQ(Dl_State()->depth, 0) << "the save is closed again";
}

TEST_F(BitmapTest, SecondFileLandsInTheUpperHalf) {
    std::string first = Write("first.bin", 1024);
    std::vector<char> other(1024, '\x5A');
    std::string second = dir + "second.bin";
    std::ofstream(second, std::ios::binary).write(other.data(), 1024);
    // This file is not made by Write, so it is added to the clean-up list by hand.
    paths.push_back(second);
    BitmapInfo info = Raw(16, 16);
    info.file = first.c_str();
    info.secondFile = second.c_str();
    // Two files of 1024 bytes share one allocation of 2048, so the second half begins at offset
    // 1024.
    info.size = 2048;
    testing::internal::CaptureStdout();
    int32_t address = Bitmap_Load(&info);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(address, 0);
    // Byte 0 of the pattern is 0, which memory never written could also hold. Byte 1 is the first
    // that proves the load.
    EXPECT_EQ(chip->Read8(static_cast<uint32_t>(address) + 1), 13);
    EXPECT_EQ(chip->Read8(static_cast<uint32_t>(address) + 1024), 0x5A);
    EXPECT_EQ(chip->Read8(static_cast<uint32_t>(address) + 2047), 0x5A);
}

TEST_F(BitmapTest, RomFontFallsBackToHandleFifteenWhenAllAreTaken) {
    // Copies of one unbound record still take a handle each, so these 31 use up all but handle 15.
    std::vector<BitmapInfo> infos(31, Raw(8, 8));
    testing::internal::CaptureStdout();
    for (auto& info : infos)
        Bitmap_BindHandle(&info);
    Clear();
    EXPECT_EQ(Font_BindHandle(20), 15);
    EXPECT_EQ(Font_BindHandle(20), 15);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Use handle 15, font 20\nUse handle 15, font 20\n"), std::string::npos);
    auto romFonts = Commands(CMD_ROMFONT);
    ASSERT_EQ(romFonts.size(), 2u) << "the scratch handle is never kept";
    EXPECT_EQ(romFonts[0]->args[0], 15);
    EXPECT_EQ(romFonts[0]->args[1], 20);
}

// Mode 0 keeps the natural size, 1 scales to cover the box, 2 scales to fit inside it and 3
// stretches. For a 40 x 80 box and a 30 x 30 picture the two scales are 40/30 and 80/30: mode 1
// takes the larger and gives 80 x 80, mode 2 the smaller and gives 40 x 40. The last row has a
// natural height of 0, and its result must still have no zero side.
TEST_F(BitmapTest, FitSizeTable) {
    struct Case {
        BitmapSize box, natural;
        int mode;
        BitmapSize expected;
    } cases[] = {
        {{50, 50}, {100, 50}, 0, {100, 50}}, {{50, 50}, {100, 50}, 1, {100, 50}},
        {{50, 50}, {100, 50}, 2, {50, 25}},  {{50, 50}, {100, 50}, 3, {50, 50}},
        {{60, 30}, {20, 10}, 2, {60, 30}},   {{40, 80}, {30, 30}, 2, {40, 40}},
        {{40, 80}, {30, 30}, 1, {80, 80}},   {{50, 50}, {10, 0}, 2, {1, 50}},
    };
    for (const Case& c : cases) {
        BitmapSize got = Bitmap_FitSize(c.box, c.natural, c.mode);
        EXPECT_EQ(got.width, c.expected.width)
            << c.box.width << "x" << c.box.height << " mode " << c.mode;
        EXPECT_EQ(got.height, c.expected.height)
            << c.box.width << "x" << c.box.height << " mode " << c.mode;
    }
}

// The low two bits place the picture across and the next two down: 1 centres, 2 moves to the far
// edge, 3 fills. With 40 x 20 in 100 x 50, centring gives x = (100 - 40) / 2 = 30 and y = (50 -
// 20) / 2 = 15, and value 5 does both.
TEST_F(BitmapTest, AlignTable) {
    struct Case {
        int alignment;
        BitmapPlacement expected;
    } cases[] = {
        {0x0, {0, 0, 40, 20}},  {0x1, {30, 0, 40, 20}},  {0x2, {60, 0, 40, 20}},
        {0x3, {0, 0, 100, 20}}, {0x4, {0, 15, 40, 20}},  {0x8, {0, 30, 40, 20}},
        {0xC, {0, 0, 40, 50}},  {0x5, {30, 15, 40, 20}},
    };
    for (const Case& c : cases) {
        BitmapPlacement p = Bitmap_Align(BitmapSize{100, 50}, BitmapSize{40, 20}, c.alignment);
        EXPECT_EQ(p.x, c.expected.x) << c.alignment;
        EXPECT_EQ(p.y, c.expected.y) << c.alignment;
        EXPECT_EQ(p.width, c.expected.width) << c.alignment;
        EXPECT_EQ(p.height, c.expected.height) << c.alignment;
    }
}

TEST_F(BitmapTest, DrawInBoxClipsOverhangAndScalesOtherSizes) {
    BitmapInfo info = Raw(40, 40);
    testing::internal::CaptureStdout();
    Bitmap_BindHandle(&info);
    testing::internal::GetCapturedStdout();
    Clear();
    // Natural size, centred in a 30 x 30 box: hangs out, so the scissor narrows.
    Bitmap_DrawInBox(&info, 0, 0xFFFFFFFF, 100, 100, 30, 30, BitmapPlacement{-5, -5, 40, 40}, 1);
    EXPECT_EQ(DlSent(), (Words{dl::AlphaFunction(dl::GEQUAL, 1), dl::ScissorXY(100, 100),
                               dl::ScissorSize(30, 30), dl::Begin(dl::BITMAPS),
                               dl::Vertex2ii(95, 95, 0, 0), dl::ScissorXY(0, 0),
                               dl::ScissorSize(320, 240), dl::AlphaFunction(dl::ALWAYS, 0)}));
    Clear();
    Bitmap_DrawInBox(&info, 0, 0xFFFFFFFF, 0, 0, 20, 20, BitmapPlacement{0, 0, 20, 20}, 0);
    auto scales = Commands(CMD_SCALE);
    ASSERT_EQ(scales.size(), 1u);
    // 20 / 40 is one half, which is 0x8000 in 16.16 fixed point.
    EXPECT_EQ(scales[0]->args[0], 0x8000);
    EXPECT_EQ(scales[0]->args[1], 0x8000);
    EXPECT_EQ(Commands(CMD_SETMATRIX).size(), 1u);
    EXPECT_EQ(Commands(CMD_LOADIDENTITY).size(), 1u);
    Words sent = DlSent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], dl::AlphaFunction(dl::ALWAYS, 0));
    EXPECT_EQ(sent[1], dl::BitmapSize(0, 0, 0, 20, 20));
    EXPECT_EQ(sent[2], dl::BitmapSizeH(20, 20));
    EXPECT_EQ(sent[3], dl::SaveContext());
    EXPECT_EQ(sent[sent.size() - 2], dl::RestoreContext());
    // The next plain draw restores the natural size first.
    Clear();
    Bitmap_Draw(0, 0, &info, 0, 0xFFFFFFFF);
    Words plain = DlSent();
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(plain[0], dl::BitmapSize(0, 0, 0, 40, 40));
    EXPECT_EQ(plain[1], dl::BitmapSizeH(40, 40));
}

} // namespace
