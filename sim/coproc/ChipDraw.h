// The drawing half of the chip model: the co-processor's own state (fonts,
// colours, number base, matrix, last image, tracked areas), the bitmap
// handle table, the renderer with the last displayed frame, and the touch
// point.  One per ChipModel, reset with it.
#pragma once

#include "BitmapHandle.h"
#include "DisplayListRenderer.h"
#include "Frame.h"

#include <cstdint>
#include <functional>
#include <memory>

class ChipModel;

struct TrackArea {
    int16_t x = 0, y = 0, w = 0, h = 0; // w = h = 0: not tracked
};

struct ChipDrawState {
    // ---- co-processor state
    uint32_t fontBlock[32] = {}; // metric block address per handle; 0: no font
    uint32_t fgColor = 0x003870;
    uint32_t bgColor = 0x002040;
    uint32_t base = 10;
    double matrix[6] = {1, 0, 0, 0, 1, 0}; // a b c / d e f: bitmap -> screen
    uint32_t imageEnd = 0;                 // last CMD_LOADIMAGE: end address, size
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    TrackArea tracks[256];
    int calibrationTapsNeeded = 0; // taps CMD_CALIBRATE waits for; 0: done at once
    int tapsSeen = 0;

    // ---- rendering
    bool render = true;
    simrender::BitmapHandle handles[simrender::kBitmapHandles];
    simrender::DisplayListRenderer renderer;
    std::unique_ptr<simrender::Frame> frame = std::make_unique<simrender::Frame>();
    // The logical picture of a rotated screen before it goes onto the panel
    // (made on the first rotated swap).
    std::unique_ptr<simrender::Frame> logical;
    uint32_t framesRendered = 0;
    std::function<void(const ChipModel&, const simrender::Frame&)> frameSink;

    // ---- touch (panel pixels; the touch registers read logical ones)
    bool touched = false;
    int touchX = 0, touchY = 0;

    // Back to the power-up state; handles 16-31 bound to the ROM fonts.
    void Reset(const uint8_t* memory);
    // Renders the displayed list (called on every swap) and hands the frame to frameSink.
    void OnSwap(const ChipModel& chip, const uint8_t* memory);
};

// ---- For tests and tools (ChipDrawAccess.cpp)

ChipDrawState& ChipDraw_Of(ChipModel& chip);
const simrender::Frame& ChipDraw_LastFrame(const ChipModel& chip);
// Called with every rendered frame, as the panel shows it (after REG_ROTATE).
void ChipDraw_SetFrameSink(ChipModel& chip,
                           std::function<void(const ChipModel&, const simrender::Frame&)> sink);
// Rendering on every swap (on by default); off skips the pixels and the tag
// buffer, for speed where only the frame log matters.
void ChipDraw_SetRendering(ChipModel& chip, bool on);
// A finger on the panel at (x, y) in panel pixels, or lifted.  The touch
// registers report it on the logical screen of REG_ROTATE.  Putting it
// down counts as a tap for CMD_CALIBRATE, which may then complete.
void ChipDraw_Touch(ChipModel& chip, int x, int y);
void ChipDraw_Release(ChipModel& chip);
// CMD_CALIBRATE waits for this many taps (0: completes at once).
void ChipDraw_SetCalibrationTaps(ChipModel& chip, int taps);
