// The chip-model fixture of the widget-kind tests: a running root layout on
// a fresh chip, frames built by the update and render passes (with or
// without a swap), and a small test picture in graphics memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "FixedLayout.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "Theme.h"

namespace widgets_test {

using Words = std::vector<uint32_t>;

inline std::vector<int64_t> Args(const CoLogEntry* e, size_t n) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < n && i < e->args.size(); ++i)
        out.push_back(e->args[i]);
    return out;
}

class MoreWidgetsTest : public ChipFixture {
  protected:
    void SetUp() override {
        ChipFixture::SetUp();
        FontHeights_Load(&hal);
        GpuAlloc_Init(GpuAlloc_Instance());
        Bitmap_ResetHandles();
        Theme_SetCurrent(nullptr);
        FixedLayout_Init(&root);
        root.base.flags = kWidgetRoot;
        Widget_SetGlobalRect(&root.base, 0, 0, 320, 240);
        Widget_SetActive(&root.base, true);
        Clear();
    }
    void TearDown() override {
        FramePhase_Set(FRAME_PHASE_IDLE);
        ChipFixture::TearDown();
    }
    void Add(Widget* w, int x, int y, int width = -1, int height = -1) {
        w->flags |= kWidgetActive;
        w->localX = static_cast<int16_t>(x);
        w->localY = static_cast<int16_t>(y);
        if (width >= 0) w->localWidth = static_cast<int16_t>(width);
        if (height >= 0) w->localHeight = static_cast<int16_t>(height);
        Widget_AttachLast(w, &root.base);
    }
    // Update and render passes only, logged in the frame being built.
    void Frame() {
        Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
        Dl_Reset();
        FramePhase_Set(FRAME_PHASE_UPDATE);
        Widget_Update(&root.base);
        FramePhase_Set(FRAME_PHASE_RENDER);
        Widget_Render(&root.base);
        FramePhase_Set(FRAME_PHASE_IDLE);
    }
    // A whole shown frame, so that the chip's tag buffer and pixels follow
    // what the widgets drew.
    void ShownFrame() {
        CoCmd_DlStart();
        Gfx_EmitDl(dl::ClearTag(255));
        Gfx_EmitDl(dl::Clear(1, 1, 1));
        Frame();
        Gfx_EmitDl(dl::Display());
        CoCmd_Swap();
        Hal_WaitCmdIdle(&hal);
    }
    // Log of the last shown frame.
    std::vector<const CoLogEntry*> Shown(uint32_t word) const {
        return chip->Frames().back().Commands(word);
    }
    Words ShownDl() const {
        Words out;
        for (const CoLogEntry& e : chip->Frames().back().entries)
            if (e.isDisplayList) out.push_back(e.word);
        return out;
    }
    // A pixel of the last shown frame.
    uint32_t Pixel(int x, int y) { return simrender::Frame_Rgb(ChipDraw_LastFrame(*chip), x, y); }
    FixedLayout root;
};

// A test picture in graphics-memory format: ARGB1555, left half red and
// right half blue.
class PictureTest : public MoreWidgetsTest {
  protected:
    void SetUp() override {
        MoreWidgetsTest::SetUp();
        path = ::testing::TempDir() + "more_widgets_" + std::to_string(::getpid()) + ".bin";
        std::string bytes;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                uint16_t px = x < 20 ? 0xFC00 : 0x801F;
                bytes.push_back(static_cast<char>(px & 0xFF));
                bytes.push_back(static_cast<char>(px >> 8));
            }
        std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
        info = Bitmap_Argb1555(40, 20, path.c_str());
    }
    void TearDown() override {
        std::remove(path.c_str());
        MoreWidgetsTest::TearDown();
    }
    static bool Reddish(uint32_t rgb) { return (rgb >> 16) > 0xC0 && (rgb & 0xFF) < 0x40; }
    static bool Bluish(uint32_t rgb) { return (rgb & 0xFF) > 0xC0 && (rgb >> 16) < 0x40; }
    std::string path;
    inline static BitmapInfo info;
};

} // namespace widgets_test
