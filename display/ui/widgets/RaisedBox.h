// Bevelled box standing out of the screen.
#pragma once

#include "BoxRecord.h"

struct RaisedBox : BoxRecord {};

void RaisedBox_Init(RaisedBox* box);
