// Row or column of children with spacing, margins, stretch spacers,
// proportional fill or shrink, clipping, auto-size and culling.
#pragma once

#include <cstdint>

#include "Widget.h"

constexpr uint8_t kLinearHorizontal = 1; // orientation bit 0

enum LayoutAlign : uint8_t { ALIGN_START = 0, ALIGN_CENTER = 1, ALIGN_END = 2, ALIGN_FILL = 3 };
enum LayoutOverflow : uint8_t { OVERFLOW_NONE = 0, OVERFLOW_CLIP = 1, OVERFLOW_SHRINK = 2 };

constexpr uint8_t kCullRender = 1, kCullUpdate = 2, kCullIdle = 4;
constexpr uint8_t kAutoSizeWidth = 1, kAutoSizeHeight = 2;

struct LinearLayout {
    Widget base;
    int16_t margin;
    int16_t spacing;
    uint8_t orientation;
    uint8_t alignment; // bits 0-1 horizontal, bits 2-3 vertical
    uint8_t overflow;
    uint8_t reserved;
    uint8_t cull;
    uint8_t autoSize;
    uint8_t watched[8]; // copy of margin..reserved, to notice changes
};

void LinearLayout_Init(LinearLayout* layout);
