#include "ChipTouch.h"

#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"

#include <cmath>

using namespace simrender;

namespace {

bool TouchOnScreen(const ChipDrawState& d) {
    return d.touched && d.touchX >= 0 && d.touchY >= 0 && d.touchX < kFrameWidth &&
           d.touchY < kFrameHeight;
}

uint8_t TouchTag(const ChipDrawState& d) {
    // The tag buffer is on the panel, as the picture.
    return TouchOnScreen(d) ? Frame_Tag(*d.frame, d.touchX, d.touchY) : 0;
}

// The touch point on the logical screen of REG_ROTATE.
void LogicalTouch(const ChipModel& chip, int& x, int& y) {
    const ChipDrawState& d = chip.Draw();
    Rotate_ToLogical(chip.Read32(REG_ROTATE) & 7, d.touchX, d.touchY, x, y);
}

} // namespace

uint32_t ChipTouch_ReadXy(ChipModel& chip, bool) {
    const ChipDrawState& d = chip.Draw();
    if (!d.touched) return 0x80008000u;
    int x, y;
    LogicalTouch(chip, x, y);
    return uint32_t(uint16_t(x)) << 16 | uint16_t(y);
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
    int tx, ty;
    LogicalTouch(chip, tx, ty);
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
        value = uint32_t(std::lround(pos * 65535));
    }
    return value << 16 | tag;
}
