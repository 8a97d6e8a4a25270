#pragma once

// For every field of a configuration screen, the field reached by each arrow
// key.  Data only; the refusals of some screens are applied by the caller.

#include <cstdint>

#include "NavigationState.h"

struct FocusMoves {
    uint8_t up, down, left, right;
};

struct FocusTable {
    const FocusMoves* fields;
    int fieldCount;
};

extern const FocusTable kFocusTables[kConfigScreenCount];

// The field reached from `field` by key 'u', 'd', 'l' or 'r'; the field itself
// for any other key or a field outside the table.
int FocusTable_Move(int screen, int field, char key);
