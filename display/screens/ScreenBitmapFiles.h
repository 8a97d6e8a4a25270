/*
 * Pairs a numbering of the bitmaps with a constant table in the same order, so that an enumerator
 * is the index of its own file record.
 */
#pragma once

// The page bitmaps: file names (read from the working directory) and sizes.
// All are ARGB1555 (format 0), zlib-compressed, one cell.  Shared by the
// pages and by the tool that draws the files.

#include <cstdint>

// Moving an enumerator means moving its table row too, or a page would load another picture.
enum ScreenBitmap : int {
    kBitmapSplash1,
    kBitmapSplash2,
    kBitmapSplash3,
    kBitmapSystemWarning,
    kBitmapSystemOk,
    kBitmapSystemBad,
    kBitmapBattery100,
    kBitmapBattery090,
    kBitmapBattery075,
    kBitmapBattery050,
    kBitmapBattery025,
    kBitmapBattery010,
    kBitmapBattery005,
    kBitmapBattery002,
    kBitmapBatteryFill,
    kBitmapBatteryGreen,
    kBitmapBatteryYellow,
    kBitmapBatteryRed,
    kBitmapSignalGreen,
    kBitmapSignalRed,
    // Stays last, because it sizes the table.
    kScreenBitmapCount,
};

// At two bytes a pixel, stride is width * 2 and size is stride * height, counted before
// compression: 48 by 60 gives 96 and 5760.
struct ScreenBitmapFile {
    const char* file;
    int32_t width, height, stride, size;
};

// A row left out at the end would still compile, leaving a null file name and zero sizes.
constexpr ScreenBitmapFile kScreenBitmapFiles[kScreenBitmapCount] = {
    {"splash_01.bin", 320, 240, 640, 153600}, {"splash_02.bin", 320, 240, 640, 153600},
    {"splash_03.bin", 320, 240, 640, 153600}, {"System_Warning.bin", 40, 40, 80, 3200},
    {"System_OK.bin", 40, 40, 80, 3200},      {"System_Bad.bin", 40, 40, 80, 3200},
    {"Battery100pc.bin", 48, 60, 96, 5760},   {"Battery090pc.bin", 48, 60, 96, 5760},
    {"Battery075pc.bin", 48, 60, 96, 5760},   {"Battery050pc.bin", 48, 60, 96, 5760},
    {"Battery025pc.bin", 48, 60, 96, 5760},   {"Battery010pc.bin", 48, 60, 96, 5760},
    {"Battery005pc.bin", 48, 60, 96, 5760},   {"Battery002pc.bin", 48, 60, 96, 5760},
    {"Battery_Fill.bin", 48, 60, 96, 5760},   {"Battery_Green.bin", 24, 30, 48, 1440},
    {"Battery_Yellow.bin", 24, 30, 48, 1440}, {"Battery_Red.bin", 24, 30, 48, 1440},
    {"Signal_Green.bin", 24, 30, 48, 1440},   {"Signal_Red.bin", 24, 30, 48, 1440},
};
