// Square check mark (a bevelled box, filled while checked) with a caption to its right.
// A tap is reported to the owner, which decides the selection.
#pragma once

#include "OptionRecord.h"

struct CheckOption : OptionRecord {};

void CheckOption_Init(CheckOption* option);
