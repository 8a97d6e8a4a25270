// Round option mark (a bevelled dot, filled while selected) with a caption to its right.
// A tap is reported to the owner, which decides the selection.
#pragma once

#include "OptionRecord.h"

struct OptionButton : OptionRecord {};

void OptionButton_Init(OptionButton* option);
