// Pieces every demo frame shares.
#pragma once

#include <cstdint>

// Demo_CmdBegin, CMD_DLSTART, CLEAR_COLOR_RGB, CLEAR (colour, stencil, tag).
void Demo_FrameBegin(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0);
// DISPLAY, CMD_SWAP, Demo_CmdEnd, Demo_CmdWait.
void Demo_FrameEnd();
// Bytes written into the ring since the open frame began.
uint32_t Demo_FrameBytes();
// The endless tail of the demos that never return.
[[noreturn]] void Demo_SleepForever();

// Result of loading a picture with CMD_LOADIMAGE and CMD_GETPROPS.
struct DemoImage {
    uint32_t endAddress;
    uint32_t width;
    uint32_t height;
};
// CMD_LOADIMAGE (0, 0) with the picture through Demo_CmdStream, then
// CMD_GETPROPS (getPropsTimes times; the last answer counts).
DemoImage Demo_LoadPng(const uint8_t* png, uint32_t length, int getPropsTimes = 1);
// Handle 0 at graphics address 0 as RGB565 of the image's size, bilinear,
// drawn with its top-left corner at (x, y).
void Demo_DrawLoadedImage(const DemoImage& image, uint32_t x, uint32_t y);

// Tests only: every file-scope state of the demo program back to its start
// value (command write offset and frame start 0).
void Demo_ResetForTest();
