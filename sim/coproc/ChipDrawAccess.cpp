// The drawing half seen from tests and tools, through the model that owns it.
#include "ChipDraw.h"
#include "ChipModel.h"

using namespace simrender;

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
