// The bus layer this graphics layer writes through.
#pragma once

#include "ChipRegisters.h"
#include "Hal.h"
#include "PlatformTime.h"
