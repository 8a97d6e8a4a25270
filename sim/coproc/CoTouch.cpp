// CMD_TRACK, CMD_CALIBRATE and CMD_SETROTATE.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "CoDraw.h"
#include "DlEncode.h"

CoStep Co_Track(ChipModel& chip, const CoCall& call) {
    const uint32_t tag = uint32_t(call.args[4]) & 0xFF;
    TrackArea& t = chip.Draw().tracks[tag];
    t.x = int16_t(call.args[0]);
    t.y = int16_t(call.args[1]);
    t.w = int16_t(call.args[2]);
    t.h = int16_t(call.args[3]);
    return CoStep::Done;
}

// Shows a target dot over the list built so far and completes once the
// scripted number of taps has been seen (at once by default), with result 1.
CoStep Co_Calibrate(ChipModel& chip, const CoCall& call) {
    ChipDrawState& d = chip.Draw();
    if (d.tapsSeen < d.calibrationTapsNeeded) return CoStep::NeedMore;
    d.tapsSeen = 0;
    chip.AppendDisplayList(simdl::SaveContext());
    chip.AppendDisplayList(simdl::VertexFormat(4));
    chip.AppendDisplayList(simdl::ColorRgb(0xFFFFFF));
    chip.AppendDisplayList(simdl::PointSize(5 * 16));
    chip.AppendDisplayList(simdl::Begin(simdl::kPoints));
    // A fifth of the way in on the screen the list draws on (240 x 320 in portrait).
    const uint32_t rotate = chip.Register(REG_ROTATE);
    chip.AppendDisplayList(simdl::Vertex2f(simrender::Rotate_LogicalWidth(rotate) / 5 * 16,
                                           simrender::Rotate_LogicalHeight(rotate) / 5 * 16));
    chip.AppendDisplayList(simdl::End());
    chip.AppendDisplayList(simdl::RestoreContext());
    chip.AppendDisplayList(simdl::Display());
    chip.Swap();
    chip.RingPoke(call.argWord[0], 1);
    if (CoLogEntry* e = chip.CurrentEntry()) e->args[0] = 1;
    return CoStep::Done;
}

CoStep Co_SetRotate(ChipModel& chip, const CoCall& call) {
    chip.SetRegister(REG_ROTATE, uint32_t(call.args[0]));
    return CoStep::Done;
}
