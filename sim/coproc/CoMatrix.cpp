// The co-processor's bitmap matrix: CMD_LOADIDENTITY, CMD_TRANSLATE,
// CMD_SCALE, CMD_ROTATE build it (bitmap to screen, each new step applied
// first to bitmap coordinates), CMD_SETMATRIX writes its inverse as
// BITMAP_TRANSFORM_A-F, CMD_BITMAP_TRANSFORM solves one from three point
// pairs.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "CoDraw.h"
#include "DlEncode.h"

#include <cmath>

namespace {

// m = m * n, both as a b c / d e f / 0 0 1.
void Multiply(double* m, const double* n) {
    const double r[6] = {m[0] * n[0] + m[1] * n[3],        m[0] * n[1] + m[1] * n[4],
                         m[0] * n[2] + m[1] * n[5] + m[2], m[3] * n[0] + m[4] * n[3],
                         m[3] * n[1] + m[4] * n[4],        m[3] * n[2] + m[4] * n[5] + m[5]};
    for (int i = 0; i < 6; ++i)
        m[i] = r[i];
}

double Fixed16(int64_t v) {
    return double(int32_t(v)) / 65536.0;
}

int32_t Clamp(double v, int bits) {
    const double hi = double((1 << (bits - 1)) - 1), lo = -double(1 << (bits - 1));
    v = std::round(v);
    return int32_t(v > hi ? hi : (v < lo ? lo : v));
}

// A, B, D, E in 1/256 (17-bit fields), C, F in 1/256 pixel (24-bit fields).
void EmitTransform(ChipModel& chip, const double* t) {
    for (int i = 0; i < 6; ++i)
        chip.AppendDisplayList(
            simdl::BitmapTransform(i, Clamp(t[i] * 256, (i == 2 || i == 5) ? 24 : 17)));
}

} // namespace

CoStep Co_LoadIdentity(ChipModel& chip, const CoCall&) {
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        chip.Draw().matrix[i] = identity[i];
    return CoStep::Done;
}

CoStep Co_Translate(ChipModel& chip, const CoCall& call) {
    const double t[6] = {1, 0, Fixed16(call.args[0]), 0, 1, Fixed16(call.args[1])};
    Multiply(chip.Draw().matrix, t);
    return CoStep::Done;
}

CoStep Co_Scale(ChipModel& chip, const CoCall& call) {
    const double s[6] = {Fixed16(call.args[0]), 0, 0, 0, Fixed16(call.args[1]), 0};
    Multiply(chip.Draw().matrix, s);
    return CoStep::Done;
}

CoStep Co_Rotate(ChipModel& chip, const CoCall& call) {
    // a in 1/65536 of a turn, clockwise on the screen (y grows downwards).
    const double a = double(int32_t(call.args[0])) / 65536.0 * 2 * M_PI;
    const double r[6] = {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0};
    Multiply(chip.Draw().matrix, r);
    return CoStep::Done;
}

CoStep Co_SetMatrix(ChipModel& chip, const CoCall&) {
    const double* m = chip.Draw().matrix;
    const double det = m[0] * m[4] - m[1] * m[3];
    if (std::fabs(det) < 1e-12) return CoStep::Done; // a flat matrix has no inverse to write
    const double inv[6] = {m[4] / det,  -m[1] / det, (m[1] * m[5] - m[4] * m[2]) / det,
                           -m[3] / det, m[0] / det,  (m[3] * m[2] - m[0] * m[5]) / det};
    EmitTransform(chip, inv);
    return CoStep::Done;
}

CoStep Co_BitmapTransform(ChipModel& chip, const CoCall& call) {
    double p[12];
    for (int i = 0; i < 12; ++i)
        p[i] = Fixed16(call.args[i]);
    // Screen points (x0 y0) (x1 y1) (x2 y2), bitmap points (tx0 ty0) ...
    const double x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3], x2 = p[4], y2 = p[5];
    const double det = x0 * (y1 - y2) - y0 * (x1 - x2) + (x1 * y2 - x2 * y1);
    uint32_t result = 0;
    if (std::fabs(det) < 1e-9) {
        result = 0xFFFF;
    } else {
        double t[6];
        for (int row = 0; row < 2; ++row) {
            const double u0 = p[6 + row], u1 = p[8 + row], u2 = p[10 + row];
            // Solve u = A x + B y + C through the three pairs (Cramer's rule).
            t[row * 3 + 0] = (u0 * (y1 - y2) - y0 * (u1 - u2) + (u1 * y2 - u2 * y1)) / det;
            t[row * 3 + 1] = (x0 * (u1 - u2) - u0 * (x1 - x2) + (x1 * u2 - x2 * u1)) / det;
            t[row * 3 + 2] =
                (x0 * (y1 * u2 - y2 * u1) - y0 * (x1 * u2 - x2 * u1) + u0 * (x1 * y2 - x2 * y1)) /
                det;
        }
        EmitTransform(chip, t);
    }
    chip.RingPoke(call.argWord[12], result);
    if (CoLogEntry* e = chip.CurrentEntry()) e->args[12] = result;
    return CoStep::Done;
}
