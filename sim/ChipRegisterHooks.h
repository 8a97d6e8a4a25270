// Registers whose reads are computed or whose writes do something.  A row per
// register word; registers without a row are plain memory.  The model's own
// rows (identity, co-processor ring, swap, reset) live in ChipModel.cpp; rows
// of later parts of the model (touch, tracker ...) go in kExtraRegisterHooks
// (ExtraRegisterHooks.cpp) and take precedence.
#pragma once

#include <cstdint>

class ChipModel;

struct RegisterHook {
    uint32_t address;                                // word address
    uint32_t (*read)(ChipModel& chip, bool counted); // null: the stored value
    // counted: the read is a real host poll (first byte of a bus read), not
    // a backdoor look or a later byte of the same word.
    void (*write)(ChipModel& chip, uint32_t value); // null: stored only
};

extern const RegisterHook kExtraRegisterHooks[];
extern const uint32_t kExtraRegisterHookCount;
