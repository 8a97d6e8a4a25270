// The demo program's built-in assets (generated into DemoAssets.cpp by
// tools/demo-assets).
#pragma once

#include <cstdint>

extern const uint8_t kDemoStatusIconPng[]; // 54x20 PNG
extern const uint32_t kDemoStatusIconPngSize;
extern const uint8_t kDemoStartScreenPng[]; // 320x240 PNG
extern const uint32_t kDemoStartScreenPngSize;
extern const uint8_t kDemoAntennaPng[]; // 58x75 PNG
extern const uint32_t kDemoAntennaPngSize;
extern const uint8_t kDemoMarineRgb332Z[]; // zlib: 200x141 RGB332
extern const uint32_t kDemoMarineRgb332ZSize;
extern const uint8_t kDemoDigitsFont[]; // metric block + 95 L1 glyphs 18x25
extern const uint32_t kDemoDigitsFontSize;
extern const uint8_t kDemoAntennaRgb565[]; // raw 58x75 RGB565
extern const uint32_t kDemoAntennaRgb565Size;
extern const uint8_t kDemoPlotHeights[]; // 350 heights 0..122
extern const uint32_t kDemoPlotHeightsSize;
