#include "ChipRegisterHooks.h"

#include "ChipModel.h"
#include "ChipRegisters.h"

namespace {

// No touch is modelled yet: the screen reads "no touch" in both halves.
uint32_t ReadTouchScreenXy(ChipModel&, bool) { return 0x80008000u; }

} // namespace

const RegisterHook kExtraRegisterHooks[] = {
    {REG_TOUCH_SCREEN_XY, ReadTouchScreenXy, nullptr},
};
const uint32_t kExtraRegisterHookCount = sizeof kExtraRegisterHooks / sizeof kExtraRegisterHooks[0];
