// Round dot pressed into the screen.
#pragma once

#include "DotRecord.h"

struct SunkenDot : DotRecord {};

void SunkenDot_Init(SunkenDot* box);
