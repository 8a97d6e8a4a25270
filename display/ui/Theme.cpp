/*
 * Keeps a pointer to the current theme, which must therefore outlive its use, and a separate copy
 * of its background as the clear colour.
 */
#include "Theme.h"

const Theme Theme_Default = {0x212121, 0x151515, 0xFFFFFF, 0xFFFFFF, 0x6B6B6B, 0xFF7F3F};

namespace {
const Theme* g_current = &Theme_Default;
uint32_t g_clearColor = Theme_Default.background;
} // namespace

void Theme_SetCurrent(const Theme* theme) {
    g_current = theme ? theme : &Theme_Default;
    // The mask drops the top byte: 0xFF212121 becomes 0x212121.
    g_clearColor = g_current->background & 0xFFFFFF;
}

const Theme* Theme_Current() {
    return g_current;
}

uint32_t Theme_ClearColor() {
    return g_clearColor;
}
