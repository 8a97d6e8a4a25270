// Round dot standing out of the screen.
#pragma once

#include "DotRecord.h"

struct RaisedDot : DotRecord {};

void RaisedDot_Init(RaisedDot* box);
