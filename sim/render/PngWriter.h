// PNG output of rendered frames (and of any RGB picture, for tools), through
// libpng's simplified write interface.
#pragma once

#include "Frame.h"

#include <cstdint>
#include <vector>

namespace simrender {

// channels: 3 (RGB) or 4 (RGBA), rows packed.  False on any libpng error.
bool Png_Encode(const uint8_t* pixels, int width, int height, int channels,
                std::vector<uint8_t>& out);
bool Png_WriteFile(const char* path, const uint8_t* pixels, int width, int height, int channels);

// The colour buffer as an opaque RGB picture.
bool Png_WriteFrame(const Frame& frame, const char* path);

} // namespace simrender
