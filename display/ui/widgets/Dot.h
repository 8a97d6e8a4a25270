// Flat round dot filling the smaller side of the widget.
#pragma once

#include "DotRecord.h"

struct Dot : DotRecord {};

void Dot_Init(Dot* box);
