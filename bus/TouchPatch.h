// The command list that loads the panel's touch-engine program: hold the
// touch engine in reset, inflate the program to 0x30B000, set its
// configuration word, release it.
#pragma once

#include <cstdint>

constexpr uint32_t kTouchPatchSize = 1172;
constexpr uint32_t kTouchProgramAddress = 0x30B000;
constexpr uint32_t kTouchProgramZlibSize = 1116;
constexpr uint32_t kTouchProgramSize = 2032;

extern const uint8_t kTouchPatch[kTouchPatchSize];
