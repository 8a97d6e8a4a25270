#include "Theme.h"

const Theme Theme_Default = {0x212121, 0x151515, 0xFFFFFF, 0xFFFFFF, 0x6B6B6B, 0xFF7F3F};
const Theme Theme_Light = {0xEBEBEB, 0xFFFFFF, 0x000000, 0xFAFAFA, 0x717171, 0x2277C7};
const Theme Theme_Black = {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x6B6B6B, 0xFF7F3F};
const Theme Theme_DarkGreenText = {0x212121, 0x151515, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
const Theme Theme_BlueGrey = {0x323242, 0x323242, 0xFFFFFF, 0x323242, 0x323242, 0x323242};

namespace {
const Theme* g_current = &Theme_Default;
uint32_t g_clearColor = Theme_Default.background;
} // namespace

void Theme_SetCurrent(const Theme* theme) {
    g_current = theme ? theme : &Theme_Default;
    g_clearColor = g_current->background & 0xFFFFFF;
}

const Theme* Theme_Current() {
    return g_current;
}

uint32_t Theme_ClearColor() {
    return g_clearColor;
}
