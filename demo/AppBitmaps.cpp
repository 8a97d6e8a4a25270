// Demos 6-8, 13 and 14: bitmaps written, inflated and decoded by the chip.
#include "DemoApps.h"

#include "DemoAssets.h"
#include "DemoCmd.h"
#include "DemoDl.h"
#include "DemoFrame.h"

#include <cstdio>

using namespace demodl;

void APP_ConvertedBitmap() {
    Demo_WriteBlob(kDemoAntennaRgb565, kDemoAntennaRgb565Size, 0);
    Demo_FrameBegin(255, 255, 255);
    Demo_Word(BitmapHandle(0));
    // CMD_SETBITMAP sets source, layout and size for the current handle, so the handle has to be
    // chosen first.
    Demo_SetBitmap(0, kRgb565, 58, 75);
    Demo_Word(Begin(kBitmaps));
    Demo_Word(Vertex2ii(0, 0, 0, 0));
    Demo_Word(End());
    Demo_FrameEnd();
    std::printf("End of APP\n");
    Demo_SleepForever();
}

void APP_InflateImage() {
    Demo_CmdBegin();
    Demo_Inflate(0);
    // The frame is closed before the data goes out: Demo_CmdStream opens write frames of its own,
    // and CMD_INFLATE takes the bytes that follow it in the ring as its input.
    Demo_CmdEnd();
    Demo_CmdStream(kDemoMarineRgb332Z, kDemoMarineRgb332ZSize);
    Demo_CmdWait();
    Demo_CmdBegin();
    Demo_GetPtr();
    Demo_CmdEnd();
    Demo_CmdWait();
    // CMD_GETPTR overwrites its parameter, the last word sent, with the address after the inflated
    // data. For 200 * 141 pixels of one byte each from address 0 that is 28200.
    uint32_t end = Demo_Result(1);

    Demo_FrameBegin();
    Demo_Word(BitmapHandle(5));
    Demo_Word(BitmapSource(0));
    Demo_Word(BitmapLayout(kRgb332, 200, 141));
    Demo_Word(BitmapSize(kBilinear, kBorder, kBorder, 200, 141));
    Demo_Word(Begin(kBitmaps));
    Demo_Word(Vertex2ii(100, 100, 5, 0));
    Demo_Word(End());
    Demo_Number(300, 260, 30, 0, int32_t(end));
    // The base holds for the numbers that follow, so the same address appears first in decimal and
    // then in hexadecimal.
    Demo_SetBase(16);
    Demo_Number(300, 300, 30, 0, int32_t(end));
    Demo_FrameEnd();
    std::printf("End of APP\n");
    Demo_SleepForever();
}

void APP_LoadImagePNG() {
    DemoImage image = Demo_LoadPng(kDemoAntennaPng, kDemoAntennaPngSize);
    Demo_FrameBegin();
    Demo_DrawLoadedImage(image, 200, 200);
    Demo_Text(300, 200, 28, 0, "End Addr");
    Demo_Text(300, 240, 28, 0, "Width");
    Demo_Text(300, 280, 28, 0, "Height");
    Demo_Number(400, 200, 28, 0, int32_t(image.endAddress));
    Demo_Number(400, 240, 28, 0, int32_t(image.width));
    Demo_Number(400, 280, 28, 0, int32_t(image.height));
    Demo_SetBase(16);
    Demo_Number(500, 200, 28, 0, int32_t(image.endAddress));
    Demo_FrameEnd();
    std::printf("End of APP\n");
    Demo_SleepForever();
}

void APP_MarineReceiver() {
    DemoImage image = Demo_LoadPng(kDemoStartScreenPng, kDemoStartScreenPngSize);
    std::printf("End_Address = 0x%08x\n", unsigned(image.endAddress));
    std::printf("Width = %u, Height = %u\n", unsigned(image.width), unsigned(image.height));
    Demo_FrameBegin();
    Demo_DrawLoadedImage(image, 0, 0);
    Demo_FrameEnd();
    std::printf("End of APP_MarineReceiver\n");
    Demo_SleepForever();
}

void APP_Widgets() {
    DemoImage image = Demo_LoadPng(kDemoStatusIconPng, kDemoStatusIconPngSize, 2);
    Demo_FrameBegin();
    Demo_DrawLoadedImage(image, 262, 6);
    // The list is continued here, not restarted: no CMD_DLSTART comes between the two command
    // frames, so Display lands behind the image's instructions and the swap shows them as one
    // picture.
    Demo_CmdEnd();
    Demo_CmdWait();
    Demo_CmdBegin();
    Demo_Word(Display());
    Demo_Swap();
    Demo_CmdEnd();
    Demo_CmdWait();
    std::printf("End of APP_Widgets\n");
    Demo_SleepForever();
}
