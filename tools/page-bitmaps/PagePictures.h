// The artwork of the page bitmaps: one picture per entry of
// kScreenBitmapFiles, at that entry's size.
#pragma once

#include "RgbaCanvas.h"
#include "ScreenBitmapFiles.h"

RgbaCanvas PagePicture_Draw(ScreenBitmap bitmap);
