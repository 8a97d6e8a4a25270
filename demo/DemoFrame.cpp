/*
 * Brackets a frame's display-list words between begin and end calls, loads a picture into graphics
 * memory and draws it. The frame start offset is shared state: Demo_FrameBegin records it and
 * Demo_FrameBytes measures from it, so the begin call must come first.
 */
#include "DemoFrame.h"

#include "DemoCmd.h"
#include "DemoDl.h"
#include "PlatformTime.h"

using namespace demodl;

namespace {
uint16_t g_frameStart = 0;
}

void Demo_FrameBegin(uint8_t r, uint8_t g, uint8_t b) {
    Demo_CmdBegin();
    g_frameStart = Demo_CmdOffset();
    Demo_DlStart();
    Demo_Word(ClearColorRgb(r, g, b));
    Demo_Word(Clear(1, 1, 1));
}

uint32_t Demo_FrameBytes() {
    // The mask lets the difference survive a wrap of the 4096-byte ring: start 4090 and offset 10
    // give 16.
    return uint32_t(Demo_CmdOffset() - g_frameStart) & 0xFFF;
}

void Demo_FrameEnd() {
    Demo_Word(Display());
    Demo_Swap();
    Demo_CmdEnd();
    Demo_CmdWait();
}

void Demo_SleepForever() {
    for (;;)
        MCU_DelayMs(500);
}

DemoImage Demo_LoadPng(const uint8_t* png, uint32_t length, int getPropsTimes) {
    Demo_CmdBegin();
    Demo_LoadImage(0, 0);
    Demo_CmdEnd();
    Demo_CmdStream(png, length);
    Demo_CmdWait();
    DemoImage image = {0, 0, 0};
    // With a count of 0 or less the image stays all zero.
    for (int i = 0; i < getPropsTimes; ++i) {
        Demo_CmdBegin();
        Demo_GetProps();
        Demo_CmdEnd();
        Demo_CmdWait();
        image.endAddress = Demo_Result(3);
        image.width = Demo_Result(2);
        image.height = Demo_Result(1);
    }
    return image;
}

void Demo_DrawLoadedImage(const DemoImage& image, uint32_t x, uint32_t y) {
    uint32_t w = image.width, h = image.height;
    Demo_Word(BitmapHandle(0));
    Demo_Word(BitmapSource(0));
    Demo_Word(BitmapLayout(kRgb565, 2 * w, h));
    Demo_Word(BitmapSize(kBilinear, kBorder, kBorder, w, h));
    // Carries bits 10 and 11 of the stride 2 * w, hence the shift of w by 9: w = 800 gives 1.
    Demo_Word(0x28000000u | (w >> 9 & 3) << 2 | (h >> 9 & 3)); // BITMAP_LAYOUT_H
    Demo_Word(BitmapSizeH(w, h));
    Demo_Word(Begin(kBitmaps));
    Demo_Word(Vertex2ii(x, y, 0, 0));
    Demo_Word(End());
}

void Demo_ResetForTest() {
    Demo_CmdResetForTest();
    g_frameStart = 0;
}
