#include "ChipDraw.h"

#include "ChipModel.h"
#include "ChipRegisters.h"
#include "RomFonts.h"

#include "ChipTouch.h"

#include <cmath>
#include <cstring>

using namespace simrender;

namespace {

// Graphics memory and the font ROM, the two places bitmaps are read from.
constexpr uint32_t kDrawableEnd = RAM_DL;

} // namespace

void ChipDrawState::Reset(const ChipModel& chip) {
    fgColor = 0x003870;
    bgColor = 0x002040;
    base = 10;
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        matrix[i] = identity[i];
    imageEnd = imageWidth = imageHeight = 0;
    for (TrackArea& t : tracks)
        t = TrackArea();
    tapsSeen = 0;
    for (int h = 0; h < kBitmapHandles; ++h) {
        handles[h] = BitmapHandle();
        fontBlock[h] = 0;
    }
    const uint32_t table = chip.Read32(ROM_FONTROOT);
    for (int h = 16; h < 32; ++h) {
        const uint32_t block =
            table + uint32_t(h - simfonts::kFirstRomFont) * simfonts::kMetricBlockSize;
        if (block + simfonts::kMetricBlockSize > kDrawableEnd) continue;
        uint8_t bytes[simfonts::kMetricBlockSize];
        chip.ReadBlock(block, bytes, simfonts::kMetricBlockSize);
        const simfonts::FontMetrics m = simfonts::Font_ParseMetrics(bytes);
        fontBlock[h] = block;
        BitmapHandle& b = handles[h];
        b.source = m.address & 0x3FFFFF;
        b.format = uint8_t(m.format);
        b.stride = uint16_t(m.stride);
        b.lines = uint16_t(m.height);
        b.width = uint16_t(m.maxWidth);
        b.height = uint16_t(m.height);
    }
    std::memset(frame->rgba, 0, sizeof frame->rgba);
    std::memset(frame->tag, 0, sizeof frame->tag);
}

void ChipDrawState::OnSwap(const ChipModel& chip) {
    if (!render) return;
    ChipMemoryView view;
    view.Add(0, kDrawableEnd, chip.Memory());
    const uint32_t* list = reinterpret_cast<const uint32_t*>(chip.Memory() + RAM_DL);
    renderer.Render(list, RAM_DL_SIZE / 4, view, handles, *frame);
    const uint32_t rotate = chip.Read32(REG_ROTATE);
    if (rotate == 1 || rotate == 2) Frame_Rotate180(*frame);
    ++framesRendered;
    if (frameSink) frameSink(chip, *frame);
}

ChipDrawState& ChipDraw_Of(ChipModel& chip) {
    return chip.Draw();
}

const Frame& ChipDraw_LastFrame(const ChipModel& chip) {
    return *chip.Draw().frame;
}

void ChipDraw_SetFrameSink(ChipModel& chip,
                           std::function<void(const ChipModel&, const Frame&)> sink) {
    chip.Draw().frameSink = std::move(sink);
}

void ChipDraw_SetRendering(ChipModel& chip, bool on) {
    chip.Draw().render = on;
}

void ChipDraw_Touch(ChipModel& chip, int x, int y) {
    ChipDrawState& d = chip.Draw();
    const bool tap = !d.touched;
    d.touched = true;
    d.touchX = x;
    d.touchY = y;
    if (tap) {
        ++d.tapsSeen;
        // A waiting CMD_CALIBRATE may now complete.
        chip.RunCoprocessor();
    }
}

void ChipDraw_Release(ChipModel& chip) {
    chip.Draw().touched = false;
}

void ChipDraw_SetCalibrationTaps(ChipModel& chip, int taps) {
    chip.Draw().calibrationTapsNeeded = taps < 0 ? 0 : taps;
}

// ---- touch registers

namespace {

bool TouchOnScreen(const ChipDrawState& d) {
    return d.touched && d.touchX >= 0 && d.touchY >= 0 && d.touchX < kFrameWidth &&
           d.touchY < kFrameHeight;
}

uint8_t TouchTag(const ChipDrawState& d) {
    return TouchOnScreen(d) ? Frame_Tag(*d.frame, d.touchX, d.touchY) : 0;
}

} // namespace

uint32_t ChipTouch_ReadXy(ChipModel& chip, bool) {
    const ChipDrawState& d = chip.Draw();
    if (!d.touched) return 0x80008000u;
    return uint32_t(uint16_t(d.touchX)) << 16 | uint16_t(d.touchY);
}

uint32_t ChipTouch_ReadTag(ChipModel& chip, bool) {
    return TouchTag(chip.Draw());
}

uint32_t ChipTouch_ReadTracker(ChipModel& chip, bool) {
    const ChipDrawState& d = chip.Draw();
    const uint8_t tag = TouchTag(d);
    if (tag == 0) return 0;
    const TrackArea& t = d.tracks[tag];
    if (t.w == 0 && t.h == 0) return 0;
    // Tracked areas are in the list's coordinates; the touch is on the panel.
    int tx = d.touchX, ty = d.touchY;
    const uint32_t rotate = chip.Read32(REG_ROTATE);
    if (rotate == 1 || rotate == 2) {
        tx = kFrameWidth - 1 - tx;
        ty = kFrameHeight - 1 - ty;
    }
    uint32_t value;
    if (t.w == 1 && t.h == 1) {
        // Rotary: the angle around (x, y), 0 straight down, growing clockwise.
        double a = std::atan2(double(t.x - tx), double(ty - t.y));
        double turns = a / (2 * M_PI);
        if (turns < 0) turns += 1;
        value = uint32_t(turns * 65536) & 0xFFFF;
    } else {
        // Linear along the longer side.
        double pos = t.w >= t.h ? double(tx - t.x) / t.w : double(ty - t.y) / t.h;
        pos = pos < 0 ? 0 : (pos > 1 ? 1 : pos);
        value = uint32_t(pos * 65535 + 0.5);
    }
    return value << 16 | tag;
}
