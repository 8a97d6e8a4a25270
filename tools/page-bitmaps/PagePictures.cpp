/*
 * Draws each page bitmap from simple canvas shapes. PagePicture_Draw maps a bitmap to one drawing
 * function with fixed parameters, and that function builds and returns its own canvas. Icons,
 * batteries and signal bars start from a clear canvas and keep transparent surroundings, while the
 * splash pictures first cover everything with an opaque gradient. Later shapes paint over earlier
 * ones, so the order of calls inside a function is the layering.
 */
#include "PagePictures.h"

#include <cmath>

namespace {

// The canvas's font cache compares these pointers, not the characters, so pass the constants
// themselves to avoid reloading a font. A font that cannot be opened ends the program.
const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr float kPi = 3.14159265f;

const Rgba kWhite = Rgb(0xFFFFFF);
const Rgba kOutline = Rgb(0xE8E8E8);
const Rgba kGreen = Rgb(0x2EC84A);
const Rgba kYellow = Rgb(0xF2C81E);
const Rgba kRed = Rgb(0xE23A2E);
const Rgba kDimGrey = Rgb(0x505050);

// ---- status icons (40 x 40)

RgbaCanvas Warning() {
    RgbaCanvas c(40, 40);
    // A rounded triangle: the plain one, then discs on its corners.
    c.Polygon({20, 3, 38, 35, 2, 35}, kYellow);
    // Lines have round ends, so three strokes 3 wide along the edges round the corners. They reach
    // 1.5 pixels past their end points, to x = 38.5 at most, still on the canvas.
    c.Line(20, 4, 37, 34.5f, 3, kYellow);
    c.Line(37, 34.5f, 3, 34.5f, 3, kYellow);
    c.Line(3, 34.5f, 20, 4, 3, kYellow);
    Rgba ink = Rgb(0x202020);
    // The stroke's round end reaches y = 27 and the dot starts at 30.5 - 2.3 = 28.2, which leaves
    // a gap of 1.2 pixels between them.
    c.Line(20, 13, 20, 25, 4, ink);
    c.Disc(20, 30.5f, 2.3f, ink);
    return c;
}

RgbaCanvas Ok() {
    RgbaCanvas c(40, 40);
    c.Disc(20, 20, 19, kGreen);
    // Both strokes share the point (17, 27), where their round ends fill the joint.
    c.Line(10.5f, 20.5f, 17, 27, 4.5f, kWhite);
    c.Line(17, 27, 29.5f, 13.5f, 4.5f, kWhite);
    return c;
}

RgbaCanvas Bad() {
    RgbaCanvas c(40, 40);
    c.Disc(20, 20, 19, kRed);
    c.Line(12.5f, 12.5f, 27.5f, 27.5f, 4.5f, kWhite);
    c.Line(27.5f, 12.5f, 12.5f, 27.5f, 4.5f, kWhite);
    return c;
}

// ---- batteries (upright, terminal on top)

struct BatteryShape {
    // The terminal sits above y, so y must be at least capH for it to stay on the canvas.
    float x, y, w, h; // body
    float wall;       // outline thickness
    float capW, capH; // terminal
    float gap;        // space between wall and fill
};

// The limits are inclusive: 50 is still green and 25 still yellow. Only the large batteries use
// this; the small ones are given their colour.
Rgba LevelColour(int percent) {
    if (percent >= 50) return kGreen;
    if (percent >= 25) return kYellow;
    return kRed;
}

void Battery(RgbaCanvas& c, const BatteryShape& s, int percent, Rgba fill) {
    float cx = s.x + s.w / 2;
    // The terminal reaches down through the wall's thickness, so no seam shows between it and the
    // body. For kLarge it runs from y = 3 to 11.5, where the top wall ends.
    c.Rect(cx - s.capW / 2, s.y - s.capH, s.capW, s.capH + s.wall, kOutline, s.capH / 3);
    c.Frame(s.x, s.y, s.w, s.h, s.wall, kOutline, s.wall * 1.5f);
    // For kLarge the inset is 3.5 + 2 = 5.5 on each side, which leaves 50 - 11 = 39 pixels for a
    // full charge.
    float inner = s.wall + s.gap;
    float full = s.h - 2 * inner;
    // Even the lowest level keeps a visible sliver.
    float level = std::fmax(full * float(percent) / 100, 1.5f);
    // The bottom edge is fixed and the top moves. For kLarge at 50 percent the fill is 19.5 high,
    // from y = 33 to 52.5; at 2 percent, 0.78 is raised to 1.5.
    c.Rect(s.x + inner, s.y + s.h - inner - level, s.w - 2 * inner, level, fill);
}

// Both bodies are centred: 7 + 34 + 7 = 48 and 4 + 16 + 4 = 24, the canvas widths used below.
// Change a shape and its canvas together.
const BatteryShape kLarge{7, 8, 34, 50, 3.5f, 14, 5, 2};
const BatteryShape kSmall{4, 4, 16, 25, 2, 7, 3, 1.5f};

RgbaCanvas LargeBattery(int percent) {
    RgbaCanvas c(48, 60);
    Battery(c, kLarge, percent, LevelColour(percent));
    return c;
}

RgbaCanvas Charging() {
    RgbaCanvas c(48, 60);
    Battery(c, kLarge, 100, Rgb(0x1E7A32));
    // The bolt, with a dark rim so that it reads on the fill.
    std::vector<float> bolt{27, 14, 14, 35, 23, 35, 19, 53, 34, 29, 25, 29, 30, 14};
    c.Polygon(bolt, Rgb(0x102010));
    std::vector<float> inner;
    // The points are flat x, y pairs, hence the step of 2. (34, 29) moves to (32, 29.63), so the
    // dark shape painted before shows around the yellow one.
    for (size_t i = 0; i < bolt.size(); i += 2) {
        // Shrink towards the bolt's middle.
        inner.push_back(24 + (bolt[i] - 24) * 0.8f);
        inner.push_back(33.5f + (bolt[i + 1] - 33.5f) * 0.86f);
    }
    c.Polygon(inner, kYellow);
    return c;
}

RgbaCanvas SmallBattery(int percent, Rgba fill) {
    RgbaCanvas c(24, 30);
    Battery(c, kSmall, percent, fill);
    return c;
}

// ---- GNSS signal (24 x 30): four rising bars

RgbaCanvas Signal(bool good) {
    RgbaCanvas c(24, 30);
    for (int i = 0; i < 4; ++i) {
        // Heights are 7, 13, 19 and 25, and y is derived from them so that all bars stand on y =
        // 27. The last bar spans x = 19 to 23.5, just inside the canvas.
        float h = 7 + 6 * float(i);
        float x = 1 + 6 * float(i);
        float y = 27 - h;
        if (good) {
            c.Rect(x, y, 4.5f, h, kGreen, 1);
        } else if (i == 0) {
            // Without a good signal the shortest bar stays solid in red and the other three are
            // only grey outlines.
            c.Rect(x, y, 4.5f, h, kRed, 1);
        } else {
            c.Frame(x, y, 4.5f, h, 1.2f, kDimGrey, 1);
        }
    }
    if (!good) {
        // No fix: a cross over the empty bars.
        c.Line(12, 4, 21, 13, 2.4f, kRed);
        c.Line(21, 4, 12, 13, 2.4f, kRed);
    }
    return c;
}

// ---- splash pictures (320 x 240, opaque)

struct SplashStyle {
    uint32_t skyTop, skyBottom;
    uint32_t ocean, land, grid, orbit, accent;
    float globeX, globeY, globeR;
    // The second orbit takes -1.6 times this value so that the two lean opposite ways: -0.32 gives
    // 0.512.
    float tilt; // orbit tilt, radians
    const char* caption;
};

void Stars(RgbaCanvas& c, unsigned seed, int count) {
    // A fixed little generator, so the sky is the same on every run.
    unsigned s = seed;
    auto next = [&s] {
        // The unsigned product wraps, which is well defined. Bits 8 to 23 are used because the
        // lowest bits of such a generator repeat quickly; the result is at least 0 and below 1.
        s = s * 1103515245u + 12345u;
        return float((s >> 8) & 0xFFFF) / 65536.0f;
    };
    for (int i = 0; i < count; ++i) {
        // Each star takes four numbers in a fixed order: x, y, brightness, then radius. Adding or
        // reordering a draw changes the whole sky.
        float x = next() * 320, y = next() * 240, b = 0.35f + 0.65f * next();
        c.Disc(x, y, 0.6f + next() * 0.6f, Rgba{1, 1, 1, b});
    }
}

void Globe(RgbaCanvas& c, const SplashStyle& st) {
    float gx = st.globeX, gy = st.globeY, r = st.globeR;
    // Shaded sphere: lighter towards the upper left.
    Rgba ocean = Rgb(st.ocean);
    c.Fill(gx - r, gy - r, gx + r, gy + r, ocean,
           [=](float x, float y) { return (x - gx) * (x - gx) + (y - gy) * (y - gy) <= r * r; });
    Rgba light{1, 1, 1, 0.05f};
    // Six discs of 5 percent white shrink from 0.85 r to 0.2 r around a point up and to the left.
    // Where all overlap they add up to 1 - 0.95^6, about 26 percent. The largest reaches past the
    // globe, hence the second test.
    for (int i = 0; i < 6; ++i) {
        float hx = gx - r * 0.3f, hy = gy - r * 0.3f, hr = r * (0.85f - 0.13f * float(i));
        c.Fill(hx - hr, hy - hr, hx + hr, hy + hr, light, [=](float x, float y) {
            return (x - hx) * (x - hx) + (y - hy) * (y - hy) <= hr * hr &&
                   (x - gx) * (x - gx) + (y - gy) * (y - gy) <= r * r;
        });
    }
    // Invented continents: blobs clipped to the sphere.
    Rgba land = Rgb(st.land);
    // Offsets and half-axes are in globe radii, so the land scales with the globe: with r = 64, dx
    // = -0.35 is 22.4 pixels to the left.
    struct Blob {
        float dx, dy, rx, ry;
    };
    const Blob blobs[] = {{-0.35f, -0.3f, 0.32f, 0.22f},
                          {-0.15f, 0.05f, 0.18f, 0.3f},
                          {0.35f, -0.15f, 0.25f, 0.35f},
                          {0.2f, 0.45f, 0.3f, 0.15f},
                          {-0.5f, 0.35f, 0.15f, 0.12f}};
    for (const Blob& b : blobs) {
        float bx = gx + b.dx * r, by = gy + b.dy * r, rx = b.rx * r, ry = b.ry * r;
        c.Fill(bx - rx, by - ry, bx + rx, by + ry, land, [=](float x, float y) {
            // In these units a plain ellipse is u * u + v * v <= 1. The wave stays between 0.7 and
            // 1, so a blob never outgrows the box handed to Fill.
            float u = (x - bx) / rx, v = (y - by) / ry;
            bool inGlobe = (x - gx) * (x - gx) + (y - gy) * (y - gy) <= r * r;
            // A wavy edge so they do not look like plain ellipses.
            float wave = 0.85f + 0.15f * std::sin(6 * std::atan2(v, u));
            return inGlobe && u * u + v * v <= wave * wave;
        });
    }
    // Meridians and parallels.
    Rgba grid = Rgb(st.grid, 0.55f);
    // Each ellipse gives a pair of meridians, 22.5, 45 and 67.5 degrees either side of the middle.
    // The middle one is a line, because a half-axis of 0 would make Ellipse divide by zero.
    for (int i = 1; i < 4; ++i)
        c.Ellipse(gx, gy, r * std::sin(float(i) * kPi / 8), r, 0, 1, grid);
    c.Line(gx, gy - r, gx, gy + r, 1, grid);
    for (int i = -2; i <= 2; ++i) {
        float y = gy + r * 0.38f * float(i);
        // Half the chord at this height, so the line ends on the globe's edge: for r = 64 and i =
        // 2, y is 48.64 off centre and half is about 41.6.
        float half = std::sqrt(std::fmax(0.0f, r * r - (y - gy) * (y - gy)));
        c.Line(gx - half, y, gx + half, y, 1, grid);
    }
    c.Ellipse(gx, gy, r, r, 0, 1.6f, Rgb(st.grid, 0.9f));
}

// Called before the globe with part -1 and after it with part 1, so that the rings pass behind it
// and then in front.
void Orbits(RgbaCanvas& c, const SplashStyle& st, int part) {
    Rgba orbit = Rgb(st.orbit, 0.9f);
    float gx = st.globeX, gy = st.globeY, r = st.globeR;
    c.Ellipse(gx, gy, r * 1.55f, r * 0.42f, st.tilt, 1.6f, orbit, part);
    c.Ellipse(gx, gy, r * 1.35f, r * 0.55f, -st.tilt * 1.6f, 1.2f, Rgb(st.orbit, 0.6f), part);
    if (part <= 0) return;
    // Satellites on the near halves of the orbits.
    auto satellite = [&](float a, float b, float tilt, float t) {
        float u = a * std::cos(t), v = b * std::sin(t);
        float x = gx + u * std::cos(tilt) - v * std::sin(tilt);
        float y = gy + u * std::sin(tilt) + v * std::cos(tilt);
        c.Rect(x - 7, y - 2, 5, 4, Rgb(st.accent));
        c.Rect(x + 2, y - 2, 5, 4, Rgb(st.accent));
        c.Disc(x, y, 2.6f, kWhite);
    };
    satellite(r * 1.55f, r * 0.42f, st.tilt, 0.55f * kPi);
    satellite(r * 1.35f, r * 0.55f, -st.tilt * 1.6f, 0.2f * kPi);
}

RgbaCanvas Splash(const SplashStyle& st, unsigned seed) {
    RgbaCanvas c(320, 240);
    // Has to come first: it replaces every pixel, and its opaque colours are what make the whole
    // picture opaque.
    c.VerticalGradient(Rgb(st.skyTop), Rgb(st.skyBottom));
    Stars(c, seed, 70);
    Orbits(c, st, -1);
    Globe(c, st);
    Orbits(c, st, 1);

    const char* name = "MARLUNE";
    float size = 34, spacing = 5;
    // TextWidth also counts the spacing after the last letter. Taking one spacing off centres the
    // visible letters.
    float w = c.TextWidth(kSansBold, size, name, spacing) - spacing;
    float x = (320 - w) / 2;
    // The shadow goes down before the white text so that it only shows at the edges.
    c.Text(kSansBold, size, x + 1.5f, 213 + 1.5f, name, Rgba{0, 0, 0, 0.6f}, spacing);
    c.Text(kSansBold, size, x, 213, name, kWhite, spacing);
    float cw = c.TextWidth(kSans, 12, st.caption, 2) - 2;
    c.Text(kSans, 12, (320 - cw) / 2, 231, st.caption, Rgb(st.accent), 2);
    return c;
}

// Three moods: night, dawn and dusk.
const SplashStyle kSplashes[3] = {
    {0x050B24, 0x16306A, 0x1D4F9A, 0x3E9A5A, 0x9CC8FF, 0xFFD25A, 0xFFD25A, 160, 96, 64, -0.32f,
     "GNSS STATUS DISPLAY"},
    {0x08202A, 0x1F6B6B, 0x1A6A8A, 0x6FB85A, 0xBFF5E6, 0xFFFFFF, 0x8FF0D0, 160, 96, 64, 0.28f,
     "STARTING UP"},
    {0x1A0A2E, 0x7A3A50, 0x304A8C, 0xB08A4A, 0xFFD0B0, 0xFF9E5A, 0xFFB070, 160, 96, 64, -0.22f,
     "PLEASE WAIT"},
};

} // namespace

RgbaCanvas PagePicture_Draw(ScreenBitmap bitmap) {
    switch (bitmap) {
    case kBitmapSplash1:
        return Splash(kSplashes[0], 11);
    case kBitmapSplash2:
        return Splash(kSplashes[1], 23);
    case kBitmapSplash3:
        return Splash(kSplashes[2], 37);
    case kBitmapSystemWarning:
        return Warning();
    case kBitmapSystemOk:
        return Ok();
    case kBitmapSystemBad:
        return Bad();
    case kBitmapBattery100:
        return LargeBattery(100);
    case kBitmapBattery090:
        return LargeBattery(90);
    case kBitmapBattery075:
        return LargeBattery(75);
    case kBitmapBattery050:
        return LargeBattery(50);
    case kBitmapBattery025:
        return LargeBattery(25);
    case kBitmapBattery010:
        return LargeBattery(10);
    case kBitmapBattery005:
        return LargeBattery(5);
    case kBitmapBattery002:
        return LargeBattery(2);
    case kBitmapBatteryFill:
        return Charging();
    case kBitmapBatteryGreen:
        return SmallBattery(100, kGreen);
    case kBitmapBatteryYellow:
        return SmallBattery(45, kYellow);
    case kBitmapBatteryRed:
        return SmallBattery(15, kRed);
    case kBitmapSignalGreen:
        return Signal(true);
    case kBitmapSignalRed:
        return Signal(false);
    // Listing the count instead of a default lets the compiler warn when a new bitmap has no case.
    case kScreenBitmapCount:
        break;
    }
    // This 1x1 canvas stands for no picture; the size check in main stops the run unless the table
    // entry is 1x1 too.
    return RgbaCanvas(1, 1);
}
