// The widget commands, drawn simply but recognisably: a face in the
// foreground or background colour, the label in the current colour, the
// value as a filled part, a knob or a needle.  Each face is drawn inside a
// saved context, so the list's own state is unchanged after the widget.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "CoDraw.h"
#include "DlEncode.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves each channel the given percentage towards white, or towards black when negative. A channel
// of 100 becomes 100 + 155 * 45 / 100 = 169 at 45 and 55 at -45.
uint32_t Shade(uint32_t rgb, int percent) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int c = int(rgb >> shift & 0xFF);
        c = percent >= 0 ? c + (255 - c) * percent / 100 : c + c * percent / 100;
        out |= uint32_t(std::clamp(c, 0, 255)) << shift;
    }
    return out;
}

// Writes shapes straight to the display list of the chip it refers to. Between Begin and End
// vertices are in 1/16 pixel, which is why the shape methods multiply by 16. Begin and End must be
// paired, or the saved context is left on the chip's stack.
struct Dl {
    ChipModel& chip;
    void operator()(uint32_t w) const { chip.AppendDisplayList(w); }

    void Begin() const {
        (*this)(simdl::SaveContext());
        (*this)(simdl::VertexFormat(4));
    }
    void End() const {
        (*this)(simdl::End());
        (*this)(simdl::RestoreContext());
    }
    // w x h box at (x, y) with rounded corners of radius r, all in pixels.
    void Box(int x, int y, int w, int h, int r, uint32_t rgb, bool setColor = true) const {
        // An empty box is skipped, so callers may subtract borders without checking what is left.
        if (w <= 0 || h <= 0) return;
        // The radius is limited so that the inset corners cannot cross: a 10 x 6 box with r = 4
        // gets min(4, 4, 2) = 2. The rectangle is then drawn r inside the box and the line width,
        // r plus half a pixel, grows it back to the full size.
        r = std::max(0, std::min({r, (w - 1) / 2, (h - 1) / 2}));
        // With setColor false the shape takes the colour the list already has, and rgb is ignored.
        if (setColor) (*this)(simdl::ColorRgb(rgb));
        (*this)(simdl::LineWidth(uint32_t(r * 16 + 8)));
        (*this)(simdl::Begin(simdl::kRects));
        (*this)(simdl::Vertex2f((x + r) * 16, (y + r) * 16));
        (*this)(simdl::Vertex2f((x + w - r - 1) * 16, (y + h - r - 1) * 16));
    }
    // Centre and radius are in pixels and may be fractions. A negative radius, as a very small
    // widget can produce, is raised to 0 before the unsigned conversion.
    void Disc(double cx, double cy, double r, uint32_t rgb, bool setColor = true) const {
        if (setColor) (*this)(simdl::ColorRgb(rgb));
        (*this)(simdl::PointSize(uint32_t(std::max(0.0, r * 16))));
        (*this)(simdl::Begin(simdl::kPoints));
        (*this)(simdl::Vertex2f(int32_t(std::lround(cx * 16)), int32_t(std::lround(cy * 16))));
    }
    void Line(double ax, double ay, double bx, double by, double halfWidth) const {
        (*this)(simdl::LineWidth(uint32_t(halfWidth * 16)));
        (*this)(simdl::Begin(simdl::kLines));
        (*this)(simdl::Vertex2f(int32_t(std::lround(ax * 16)), int32_t(std::lround(ay * 16))));
        (*this)(simdl::Vertex2f(int32_t(std::lround(bx * 16)), int32_t(std::lround(by * 16))));
    }
};

// Limits the share to 0..1, so a value beyond its range cannot draw outside the widget. A range of
// 0 or less counts as empty, which also avoids the division.
double Fraction(int64_t value, int64_t range) {
    if (range <= 0) return 0;
    return std::clamp(double(value) / double(range), 0.0, 1.0);
}

// A dial position: t in 0..1 from lower left through the top to lower right.
void DialPoint(double cx, double cy, double r, double t, double& px, double& py) {
    // The angle is measured clockwise from the top: t = 0 gives -135 degrees, 0.5 gives 0, and 1
    // gives 135. The cosine is subtracted because y grows downwards, so t = 0.5 lands on (cx, cy -
    // r).
    const double a = (-135.0 + 270.0 * t) * M_PI / 180.0;
    px = cx + r * std::sin(a);
    py = cy - r * std::cos(a);
}

// Bar with a filled part; vertical when taller than wide (filled from the top).
void Bar(const Dl& d, int x, int y, int w, int h, double filled, uint32_t back, uint32_t fill) {
    // Half the shorter side makes the ends round. The filled part is never shorter than the bar is
    // thick, so it keeps its round shape: a 100 x 10 bar at 0 still shows a fill 10 wide.
    const int r = std::min(w, h) / 2;
    d.Box(x, y, w, h, r, back);
    if (w >= h)
        d.Box(x, y, std::max(h, int(std::lround(w * filled))), h, r, fill);
    else
        d.Box(x, y, w, std::max(w, int(std::lround(h * filled))), r, fill);
}

} // namespace

CoStep Co_FgColor(ChipModel& chip, const CoCall& call) {
    // Writes nothing to the display list; widgets read the colour when they are drawn, so it
    // affects later ones.
    chip.Draw().fgColor = uint32_t(call.args[0]) & 0xFFFFFF;
    return CoStep::Done;
}

CoStep Co_BgColor(ChipModel& chip, const CoCall& call) {
    chip.Draw().bgColor = uint32_t(call.args[0]) & 0xFFFFFF;
    return CoStep::Done;
}

CoStep Co_Gradient(ChipModel& chip, const CoCall& call) {
    const double x0 = double(call.args[0]), y0 = double(call.args[1]);
    const double x1 = double(call.args[3]), y1 = double(call.args[4]);
    const uint32_t c0 = uint32_t(call.args[2]), c1 = uint32_t(call.args[5]);
    const Dl d{chip};
    d.Begin();
    // Bands across the screen along the gradient's main direction.
    const bool vertical = std::fabs(y1 - y0) >= std::fabs(x1 - x0);
    const uint32_t rotate = chip.Read32(REG_ROTATE) & 7;
    // The logical size follows the rotation, so in portrait the bands cover the turned screen.
    const int width = simrender::Rotate_LogicalWidth(rotate);
    const int height = simrender::Rotate_LogicalHeight(rotate);
    const int extent = vertical ? height : width;
    const int band = 4;
    for (int p = 0; p < extent; p += band) {
        // The colour is taken at the middle of the band. With y0 = 0 and y1 = 100, the band at p =
        // 48 has its centre at 50 and so t = 0.5.
        const double centre = p + band / 2.0;
        // When both points coincide, t stays 0 and the whole screen takes the first colour.
        double t = vertical ? (y1 != y0 ? (centre - y0) / (y1 - y0) : 0)
                            : (x1 != x0 ? (centre - x0) / (x1 - x0) : 0);
        // Bands before the first point or past the second keep that point's colour.
        t = std::clamp(t, 0.0, 1.0);
        uint32_t rgb = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const double a = double(c0 >> shift & 0xFF), b = double(c1 >> shift & 0xFF);
            // Channels are blended one by one, so no carry can run from one into the next.
            rgb |= uint32_t(std::lround(a + (b - a) * t)) << shift;
        }
        if (vertical)
            d.Box(0, p, width, band, 0, rgb);
        else
            d.Box(p, 0, band, height, 0, rgb);
    }
    d.End();
    return CoStep::Done;
}

CoStep Co_Button(ChipModel& chip, const CoCall& call) {
    const int x = int(call.args[0]), y = int(call.args[1]), w = int(call.args[2]),
              h = int(call.args[3]);
    const uint32_t options = uint32_t(call.args[5]);
    const uint32_t fg = chip.Draw().fgColor;
    const Dl d{chip};
    d.Begin();
    if (options & OPT_FLAT) {
        d.Box(x, y, w, h, 4, fg);
    } else {
        // Raised: a light upper edge, a dark lower edge, the face between.
        d.Box(x, y, w, h, 4, Shade(fg, -45));
        // Two rows shorter than the dark box below it, so the dark colour shows along the bottom.
        d.Box(x, y, w, h - 2, 4, Shade(fg, 45));
        // Set in by one pixel, which leaves the light colour visible at the top and sides. The
        // order of the three boxes matters, as each covers most of the one before.
        d.Box(x + 1, y + 1, w - 2, h - 3, 3, fg);
    }
    d.End();
    // Written after End has restored the context, so the label has the list's own colour and not
    // the face's.
    Co_DrawText(chip, x + w / 2, y + h / 2, int(call.args[4]), OPT_CENTERX | OPT_CENTERY,
                call.text);
    return CoStep::Done;
}

CoStep Co_Progress(ChipModel& chip, const CoCall& call) {
    const ChipDrawState& s = chip.Draw();
    const Dl d{chip};
    d.Begin();
    // The track takes the background colour and the completed part the foreground colour.
    Bar(d, int(call.args[0]), int(call.args[1]), int(call.args[2]), int(call.args[3]),
        Fraction(call.args[5], call.args[6]), s.bgColor, s.fgColor);
    d.End();
    return CoStep::Done;
}

CoStep Co_Slider(ChipModel& chip, const CoCall& call) {
    const int x = int(call.args[0]), y = int(call.args[1]), w = int(call.args[2]),
              h = int(call.args[3]);
    const double t = Fraction(call.args[5], call.args[6]);
    const ChipDrawState& s = chip.Draw();
    const Dl d{chip};
    d.Begin();
    Bar(d, x, y, w, h, t, s.bgColor, s.fgColor);
    // The radius is 0.9 of the bar's thickness, so the knob stands out on both sides: a bar 10
    // high gets a knob 18 across.
    const double knob = std::min(w, h) * 0.9;
    // The knob's centre travels the full length of the bar, so at 0 and 1 about half of it lies
    // beyond the end.
    if (w >= h)
        d.Disc(x + w * t, y + h / 2.0, knob, Shade(s.fgColor, 55));
    else
        d.Disc(x + w / 2.0, y + h * t, knob, Shade(s.fgColor, 55));
    d.End();
    return CoStep::Done;
}

CoStep Co_Scrollbar(ChipModel& chip, const CoCall& call) {
    const int x = int(call.args[0]), y = int(call.args[1]), w = int(call.args[2]),
              h = int(call.args[3]);
    const int64_t value = call.args[5], size = call.args[6], range = call.args[7];
    const ChipDrawState& s = chip.Draw();
    const Dl d{chip};
    d.Begin();
    const int r = std::min(w, h) / 2;
    d.Box(x, y, w, h, r, s.bgColor);
    // Position and length of the thumb are shares of the same range. With value 10, size 40, range
    // 100 and w = 200, it starts at 20 and is 80 long.
    const double start = Fraction(value, range), length = Fraction(size, range);
    // The thumb is kept at least as long as the bar is thick, so it stays visible when size is
    // tiny against range.
    if (w >= h)
        d.Box(x + int(std::lround(w * start)), y, std::max(h, int(std::lround(w * length))), h, r,
              s.fgColor);
    else
        d.Box(x, y + int(std::lround(h * start)), w, std::max(w, int(std::lround(h * length))), r,
              s.fgColor);
    d.End();
    return CoStep::Done;
}

CoStep Co_Toggle(ChipModel& chip, const CoCall& call) {
    const int x = int(call.args[0]), y = int(call.args[1]), w = int(call.args[2]);
    const int font = int(call.args[3]);
    const double t = Fraction(call.args[5], 65535);
    const CoFont f = Co_FontOf(chip, font);
    // The height follows the font. Without one a height of 16 keeps the switch visible, though
    // Co_DrawText then draws no label.
    const int h = f.valid ? int(f.height) : 16;
    const ChipDrawState& s = chip.Draw();
    const Dl d{chip};
    d.Begin();
    d.Box(x, y, w, h, h / 2, t > 0.5 ? s.fgColor : s.bgColor);
    // The centre runs from x + h / 2 to x + w - h / 2, keeping the knob within the rounded ends;
    // its radius leaves a one-pixel rim.
    d.Disc(x + h / 2.0 + (w - h) * t, y + h / 2.0, h / 2.0 - 1, Shade(s.fgColor, 60));
    d.End();
    // "off" and "on" labels are separated by the byte 0xFF.
    const size_t split = call.text.find('\xFF');
    // Text without the separator is shown in both states.
    const std::string label = split == std::string::npos ? call.text
                                                         : (t > 0.5 ? call.text.substr(split + 1)
                                                                    : call.text.substr(0, split));
    // Centres the label in the part the knob leaves free. With x = 0, w = 60 and h = 20 that is 20
    // when on and 40 when off.
    const int labelX = t > 0.5 ? x + (w - h) / 2 : x + h + (w - h) / 2;
    Co_DrawText(chip, labelX, y + h / 2, font, OPT_CENTERX | OPT_CENTERY, label);
    return CoStep::Done;
}

CoStep Co_Gauge(ChipModel& chip, const CoCall& call) {
    const double cx = double(call.args[0]), cy = double(call.args[1]), r = double(call.args[2]);
    const uint32_t options = uint32_t(call.args[3]);
    const int major = int(call.args[4]), minor = int(call.args[5]);
    const double t = Fraction(call.args[6], call.args[7]);
    const Dl d{chip};
    d.Begin();
    if (!(options & OPT_NOBACK)) d.Disc(cx, cy, r, chip.Draw().bgColor);
    // The context ends here so that the background colour set for the face is dropped; ticks and
    // pointer then use the list's own colour.
    d.End();
    d(simdl::SaveContext());
    d(simdl::VertexFormat(4));
    if (!(options & OPT_NOTICKS) && major > 0) {
        // A minor count of 0 is treated as 1, which leaves just the major ticks. With 10 major and
        // 5 minor there are 50 steps and 51 ticks, of which 11 are major.
        const int steps = major * std::max(1, minor);
        for (int i = 0; i <= steps; ++i) {
            const bool isMajor = i % std::max(1, minor) == 0;
            double ax, ay, bx, by;
            // Ticks share an outer end at 0.88 of the radius; major ones begin further in and are
            // twice as thick.
            DialPoint(cx, cy, r * (isMajor ? 0.72 : 0.8), double(i) / steps, ax, ay);
            DialPoint(cx, cy, r * 0.88, double(i) / steps, bx, by);
            d.Line(ax, ay, bx, by, isMajor ? 1.2 : 0.6);
        }
    }
    if (!(options & OPT_NOPOINTER)) {
        double px, py;
        DialPoint(cx, cy, r * 0.75, t, px, py);
        d.Line(cx, cy, px, py, 1.5);
        // The hub is drawn in the same colour as the pointer, since the 0 is ignored when setColor
        // is false.
        d.Disc(cx, cy, r * 0.08, 0, false);
    }
    d.End();
    return CoStep::Done;
}

CoStep Co_Clock(ChipModel& chip, const CoCall& call) {
    const double cx = double(call.args[0]), cy = double(call.args[1]), r = double(call.args[2]);
    const uint32_t options = uint32_t(call.args[3]);
    const double h = double(call.args[4]), m = double(call.args[5]), s = double(call.args[6]);
    const Dl d{chip};
    d.Begin();
    if (!(options & OPT_NOBACK)) d.Disc(cx, cy, r, chip.Draw().bgColor);
    // As in Co_Gauge, the face gets a context of its own, so ticks and hands keep the list's
    // colour.
    d.End();
    d(simdl::SaveContext());
    d(simdl::VertexFormat(4));
    // Turns are counted clockwise from 12 o'clock, so 0.25 points to the right. A hand reads
    // nothing but its angle, and values past a full turn simply go round again.
    auto hand = [&](double turns, double length, double width) {
        const double a = turns * 2 * M_PI;
        d.Line(cx, cy, cx + length * std::sin(a), cy - length * std::cos(a), width);
    };
    if (!(options & OPT_NOTICKS))
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            d.Line(cx + 0.8 * r * std::sin(a), cy - 0.8 * r * std::cos(a),
                   cx + 0.9 * r * std::sin(a), cy - 0.9 * r * std::cos(a), 1);
        }
    if (!(options & OPT_NOHM)) {
        // The hour hand moves on with the minutes: 15:30 gives (3 + 0.5) / 12 of a turn, or 105
        // degrees.
        hand((std::fmod(h, 12) + m / 60) / 12, r * 0.5, 2);
        hand((m + s / 60) / 60, r * 0.75, 1.4);
    }
    if (!(options & OPT_NOSECS)) hand(s / 60, r * 0.85, 0.6);
    d.End();
    return CoStep::Done;
}

CoStep Co_Spinner(ChipModel& chip, const CoCall& call) {
    const double cx = double(call.args[0]), cy = double(call.args[1]);
    // A scale argument of 0 gives the base size and 1 doubles both the ring and its dots.
    const double scale = 1 + double(call.args[3]);
    const Dl d{chip};
    d.Begin();
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // The dots fade clockwise from the top, from alpha 255 down to 255 - 7 * 28 = 59. The
        // alpha is part of the saved context, so End restores the list's own value.
        d(simdl::ColorA(uint32_t(255 - i * 28)));
        d.Disc(cx + 14 * scale * std::sin(a), cy - 14 * scale * std::cos(a), 3 * scale, 0, false);
    }
    d.End();
    return CoStep::Done;
}
