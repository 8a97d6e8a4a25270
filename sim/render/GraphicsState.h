// The graphics context that display-list instructions change and
// SAVE_CONTEXT / RESTORE_CONTEXT stack, with the chip's start values.
#pragma once

#include <cstdint>

namespace simrender {

struct GraphicsState {
    uint8_t color[4] = {255, 255, 255, 255};
    uint8_t clearColor[4] = {0, 0, 0, 0};
    uint8_t clearStencil = 0;
    uint8_t clearTag = 0;
    uint8_t colorMask = 0xF; // r g b a in bits 3..0
    uint8_t alphaFunc = 7;   // ALWAYS
    uint8_t alphaRef = 0;
    uint8_t stencilFunc = 7;
    uint8_t stencilRef = 0;
    uint8_t stencilMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    uint8_t stencilFail = 1; // KEEP
    uint8_t stencilPass = 1;
    uint8_t blendSrc = 2; // SRC_ALPHA
    uint8_t blendDst = 4; // ONE_MINUS_SRC_ALPHA
    uint8_t tag = 255;
    bool tagMask = true;
    int32_t scissorX = 0;
    int32_t scissorY = 0;
    int32_t scissorW = 2048;
    int32_t scissorH = 2048;
    int32_t pointSize = 16; // radius, 1/16 pixel
    int32_t lineWidth = 16; // half-width, 1/16 pixel
    uint8_t vertexFormat = 4;
    int32_t translateX = 0; // 1/16 pixel
    int32_t translateY = 0;
    uint8_t handle = 0;
    uint8_t cell = 0;
    int32_t transform[6] = {256, 0, 0, 0, 256, 0}; // A..F, A B D E in 1/256, C F in 1/256 px
    uint32_t paletteSource = 0;
};

} // namespace simrender
