// The command list that loads the panel's touch-engine program: hold the
// touch engine in reset, inflate the program to 0x30B000, set its
// configuration word, release it.  The program inside belongs to the
// panel's touch controller and comes from the panel's maker, so the
// programs carry no list of their own: it is read from a file in the
// working folder, beside the page bitmaps.
#pragma once

#include <cstdint>

constexpr uint32_t kTouchPatchSize = 1172;
constexpr uint32_t kTouchProgramAddress = 0x30B000;
constexpr uint32_t kTouchProgramZlibSize = 1116;
constexpr uint32_t kTouchProgramSize = 2032;
// Where the zlib stream starts: after the reset write and the inflate header.
constexpr uint32_t kTouchPatchStreamOffset = 24;

constexpr const char* kTouchPatchFile = "touch_patch.bin";

// The file the start-up reads: kTouchPatchFile in the working folder unless
// the program's settings name another.  The text is copied.
void TouchPatch_SetPath(const char* path);
const char* TouchPatch_Path();

// Reads the whole command list from `path` into `patch` (kTouchPatchSize
// bytes) and checks it: a regular file of exactly that size, the reset
// write and the inflate to 0x30B000 first, a zlib header, the configuration
// and release writes last.  0 when it may be loaded; otherwise prints one
// line saying why the touch patch step is skipped and returns -1.
int TouchPatch_Read(const char* path, uint8_t* patch);
