/*
 * Sets the co-processor's drawing state to its power-up values and turns the display list in
 * RAM_DL into a picture at a swap. Reset reads the font metrics out of chip memory, so the font
 * ROM must be in place before it runs. OnSwap renders with the handle table that Reset prepared,
 * straight into the panel frame or, for a rotated screen, through the logical frame.
 */
#include "ChipDraw.h"

#include "ChipRegisters.h"
#include "RomFonts.h"

#include <cmath>
#include <cstring>

using namespace simrender;

namespace {

// Graphics memory and the font ROM, the two places bitmaps are read from.
constexpr uint32_t kDrawableEnd = RAM_DL;

uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

// The render switch, frame sink, touch point, frame count and number of calibration taps needed
// are left as they are.
void ChipDrawState::Reset(const uint8_t* memory) {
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
    const uint32_t table = Load32(memory + ROM_FONTROOT);
    for (int h = 16; h < 32; ++h) {
        const uint32_t block =
            table + uint32_t(h - simfonts::kFirstRomFont) * simfonts::kMetricBlockSize;
        // A block that would reach past the drawable memory is skipped; the handle then stays
        // cleared, with fontBlock 0 for no font.
        if (block + simfonts::kMetricBlockSize > kDrawableEnd) continue;
        const simfonts::FontMetrics m = simfonts::Font_ParseMetrics(memory + block);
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

void ChipDrawState::OnSwap(const ChipModel& chip, const uint8_t* memory) {
    if (!render) return;
    ChipMemoryView view;
    view.Add(0, kDrawableEnd, memory);
    const uint32_t* list = reinterpret_cast<const uint32_t*>(memory + RAM_DL);
    const uint32_t rotate = Load32(memory + REG_ROTATE) & 7;
    if (rotate == 0) {
        renderer.Render(list, RAM_DL_SIZE / 4, view, handles, *frame);
    } else {
        // Allocated once and kept for later rotated swaps.
        if (!logical) logical = std::make_unique<Frame>();
        renderer.Render(list, RAM_DL_SIZE / 4, view, handles, *logical,
                        Rotate_LogicalWidth(rotate));
        Frame_ToPanel(*logical, *frame, rotate);
    }
    ++framesRendered;
    if (frameSink) frameSink(chip, *frame);
}
