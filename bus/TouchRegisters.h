// The touch engine's registers, in one place for every layer that configures or reads the touch
// engine: bring-up, touch sampling, the widgets and the chip model. It sits with the bus because
// bring-up and the demo, below the graphics layer, use the touch engine too.
#pragma once

#include <cstdint>

constexpr uint32_t REG_TOUCH_ADC_MODE = 0x302108;
constexpr uint32_t REG_TOUCH_CONFIG_VALUE = 0x302114; // written by the touch patch
constexpr uint32_t REG_TOUCH_RZTHRESH = 0x302118;
constexpr uint32_t REG_TOUCH_SCREEN_XY = 0x302124; // x << 16 | y, 0x80008000 when untouched
constexpr uint32_t REG_TOUCH_TAG_XY = 0x302128;    // the point the tag was looked up at
constexpr uint32_t REG_TOUCH_TAG = 0x30212C;       // tag under the point, 0 when untouched
constexpr uint32_t REG_TRACKER = 0x309000;         // position << 16 | tag of a tracked area
