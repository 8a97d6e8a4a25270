// Demos 1-3: a flashing point, translated letters and a line plot.
#include "DemoApps.h"

#include "DemoAssets.h"
#include "DemoCmd.h"
#include "DemoDl.h"
#include "DemoFrame.h"
#include "PlatformTime.h"

#include <cstdio>

using namespace demodl;

namespace {

void DotFrame(uint8_t r, uint8_t g, uint8_t b) {
    Demo_FrameBegin();
    // Sizes and Vertex2f coordinates are in 1/16 pixel, so this is a radius of 40 pixels around
    // (200, 200).
    Demo_Word(PointSize(40 * 16));
    Demo_Word(ColorRgb(r, g, b));
    Demo_Word(Begin(kPoints));
    Demo_Word(Vertex2f(200 * 16, 200 * 16));
    Demo_Word(End());
    Demo_FrameEnd();
}

} // namespace

void APP_FlashingDot() {
    for (;;) {
        DotFrame(255, 0, 0);
        MCU_DelayMs(500);
        DotFrame(0, 0, 0);
        MCU_DelayMs(500);
    }
}

void APP_VertexTranslate() {
    Demo_FrameBegin();
    Demo_Word(Begin(kBitmaps));
    Demo_Word(ColorRgb(255, 0, 0));
    Demo_Word(Vertex2ii(100, 100, 30, 'A'));
    Demo_Word(ColorRgb(0, 255, 0));
    Demo_Word(Vertex2ii(500, 100, 30, 'B'));
    // The shift is in 1/16 pixel: 4000 / 16 = 250 puts C and D at x 750, which Vertex2ii cannot
    // reach itself because its x ends at 511. It stays in force until set again, hence the 0
    // before E.
    Demo_Word(VertexTranslateX(4000));
    Demo_Word(ColorRgb(0, 0, 255));
    Demo_Word(Vertex2ii(500, 100, 30, 'C'));
    Demo_Word(ColorRgb(255, 0, 255));
    Demo_Word(Vertex2ii(500, 200, 30, 'D'));
    Demo_Word(VertexTranslateX(0));
    Demo_Word(ColorRgb(255, 255, 255));
    Demo_Word(Vertex2ii(500, 200, 30, 'E'));
    Demo_Word(End());
    Demo_FrameEnd();
    std::printf("End of APP_VertexTranslate()\n");
    Demo_SleepForever();
}

void APP_LineStrip() {
    Demo_FrameBegin();
    Demo_Word(ColorRgb(128, 128, 128));
    Demo_Word(LineWidth(16));
    Demo_Word(Begin(kLines));
    // kLines takes vertices in pairs, so the corner (40, 240) is sent twice, once for each axis.
    Demo_Word(Vertex2f(40 * 16, 40 * 16));
    Demo_Word(Vertex2f(40 * 16, 240 * 16));
    Demo_Word(Vertex2f(40 * 16, 240 * 16));
    Demo_Word(Vertex2f(320 * 16, 240 * 16));
    Demo_Word(End());
    Demo_Word(ColorRgb(255, 0, 0));
    Demo_Word(Begin(kLineStrip));
    // One pixel per sample from x 40, heights counted upwards from y 240: sample 10 with height
    // 100 gives the point (50, 140).
    for (uint32_t i = 0; i < kDemoPlotHeightsSize; ++i)
        Demo_Word(Vertex2f(int32_t(40 + i) * 16, (240 - kDemoPlotHeights[i]) * 16));
    Demo_Word(End());
    Demo_CmdEnd();
    Demo_CmdWait();
    Demo_CmdBegin();
    Demo_Word(Display());
    Demo_Swap();
    Demo_CmdEnd();
    Demo_CmdWait();
    std::printf("End of APP\n");
    Demo_SleepForever();
}
