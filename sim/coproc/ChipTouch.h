// Touch registers of the chip model (rows of kExtraRegisterHooks):
// REG_TOUCH_SCREEN_XY and REG_TOUCH_TAG_XY read x << 16 | y while touched
// and 0x80008000 otherwise; REG_TOUCH_TAG the tag under the point in the
// last rendered frame; REG_TRACKER the tracked position of that tag.
#pragma once

#include "TouchRegisters.h"

#include <cstdint>

class ChipModel;

uint32_t ChipTouch_ReadXy(ChipModel& chip, bool counted);
uint32_t ChipTouch_ReadTag(ChipModel& chip, bool counted);
uint32_t ChipTouch_ReadTracker(ChipModel& chip, bool counted);
