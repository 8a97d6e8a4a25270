/*
 * Computes reads of the touch position, touch tag and tracker registers from the current touch;
 * both XY registers share one handler.
 */
#include "ChipRegisterHooks.h"

#include "ChipRegisters.h"
#include "ChipTouch.h"

const RegisterHook kExtraRegisterHooks[] = {
    {REG_TOUCH_SCREEN_XY, ChipTouch_ReadXy, nullptr},
    {REG_TOUCH_TAG_XY, ChipTouch_ReadXy, nullptr},
    {REG_TOUCH_TAG, ChipTouch_ReadTag, nullptr},
    {REG_TRACKER, ChipTouch_ReadTracker, nullptr},
};
const uint32_t kExtraRegisterHookCount = sizeof kExtraRegisterHooks / sizeof kExtraRegisterHooks[0];
