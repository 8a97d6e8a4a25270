// Bevelled box pressed into the screen.
#pragma once

#include "BoxRecord.h"

struct SunkenBox : BoxRecord {};

void SunkenBox_Init(SunkenBox* box);
