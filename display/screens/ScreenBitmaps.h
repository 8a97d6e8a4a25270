#pragma once

// The page bitmaps as BitmapInfo records, and the rules that pick a picture
// for a status value, a battery level and the GNSS signal.

#include "Bitmap.h"
#include "ScreenBitmapFiles.h"

extern BitmapInfo screenBitmaps[kScreenBitmapCount];

// Cell 0 of a page bitmap.
BitmapCell ScreenBitmap_Cell(ScreenBitmap bitmap);

// 0 warning, 1 OK, anything else bad.
BitmapCell StatusIcon_Select(int value);
// The status-bar battery: charging shows the fill picture, else by percent.
BitmapCell BatteryIcon_Select(int percent, int charging);
// The screen-saver battery: green above 49 %, red below the low threshold.
BitmapCell SmallBatteryIcon_Select(int percent, int lowPercent);
// 0 or 1 green, anything else red.
BitmapCell SignalIcon_Select(int value);
