/*
 * Turns the constant file table into one mutable BitmapInfo per picture, then maps status values
 * to those records. The select functions all return through ScreenBitmap_Cell, so pages showing
 * the same picture share one record.
 */
#include "ScreenBitmaps.h"

namespace {

// Fields not assigned below stay zero from the empty braces.
BitmapInfo Info(const ScreenBitmapFile& f) {
    BitmapInfo info{};
    info.width = f.width;
    info.height = f.height;
    info.stride = f.stride;
    info.format = BITMAP_ARGB1555;
    info.size = f.size;
    info.file = f.file;
    info.allocation = 64;
    info.handle = -1;
    info.paletteAllocation = 64;
    info.compressed = 1;
    info.persistent = 1;
    return info;
}

} // namespace

#define SCREEN_BITMAP(n) Info(kScreenBitmapFiles[n])
// Each number must equal its position, because ScreenBitmap_Cell indexes this array by enumerator.
BitmapInfo screenBitmaps[kScreenBitmapCount] = {
    SCREEN_BITMAP(0),  SCREEN_BITMAP(1),  SCREEN_BITMAP(2),  SCREEN_BITMAP(3),  SCREEN_BITMAP(4),
    SCREEN_BITMAP(5),  SCREEN_BITMAP(6),  SCREEN_BITMAP(7),  SCREEN_BITMAP(8),  SCREEN_BITMAP(9),
    SCREEN_BITMAP(10), SCREEN_BITMAP(11), SCREEN_BITMAP(12), SCREEN_BITMAP(13), SCREEN_BITMAP(14),
    SCREEN_BITMAP(15), SCREEN_BITMAP(16), SCREEN_BITMAP(17), SCREEN_BITMAP(18), SCREEN_BITMAP(19),
};
#undef SCREEN_BITMAP
// A new enumerator stops the build here until its initialiser is added; otherwise its record would
// be all zero.
static_assert(kScreenBitmapCount == 20, "one initialiser per page bitmap");

BitmapCell ScreenBitmap_Cell(ScreenBitmap bitmap) {
    return BitmapCell{&screenBitmaps[bitmap], 0};
}

BitmapCell StatusIcon_Select(int value) {
    if (value == 0) return ScreenBitmap_Cell(kBitmapSystemWarning);
    if (value == 1) return ScreenBitmap_Cell(kBitmapSystemOk);
    return ScreenBitmap_Cell(kBitmapSystemBad);
}

// Charging overrides the level.
BitmapCell BatteryIcon_Select(int percent, int charging) {
    if (charging > 0) return ScreenBitmap_Cell(kBitmapBatteryFill);
    struct Step {
        int atLeast;
        ScreenBitmap bitmap;
    };
    // Thresholds must descend, as the first match wins: 80 fails 100 but meets 75 and gets the 090
    // picture.
    static const Step kSteps[] = {
        {100, kBitmapBattery100}, {75, kBitmapBattery090}, {50, kBitmapBattery075},
        {25, kBitmapBattery050},  {10, kBitmapBattery025}, {5, kBitmapBattery010},
        {2, kBitmapBattery005},
    };
    for (const Step& step : kSteps)
        if (percent >= step.atLeast) return ScreenBitmap_Cell(step.bitmap);
    // Reached below 2 percent, negative values included.
    return ScreenBitmap_Cell(kBitmapBattery002);
}

// Green is tested first, so it wins even over a low threshold above 50. With a threshold of 20, 49
// and 20 are yellow and 19 is red.
BitmapCell SmallBatteryIcon_Select(int percent, int lowPercent) {
    if (percent > 49) return ScreenBitmap_Cell(kBitmapBatteryGreen);
    if (percent < lowPercent) return ScreenBitmap_Cell(kBitmapBatteryRed);
    return ScreenBitmap_Cell(kBitmapBatteryYellow);
}

BitmapCell SignalIcon_Select(int value) {
    return ScreenBitmap_Cell(value == 0 || value == 1 ? kBitmapSignalGreen : kBitmapSignalRed);
}
