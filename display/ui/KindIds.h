// Kind identifiers of the framework's widget kinds; layouts and tools
// recognise children by them.
#pragma once

#include <cstdint>

constexpr uint32_t KIND_FIXED_LAYOUT = 0x2C1967A2;
constexpr uint32_t KIND_LINEAR_LAYOUT = 0xF3E88321;
constexpr uint32_t KIND_STRETCH = 0x922270D9;
constexpr uint32_t KIND_SCROLL_LAYOUT = 0xE08B661F;
constexpr uint32_t KIND_GROUP = 0xBC16215B;
constexpr uint32_t KIND_TAG_GROUP = 0xBC16215B; // shares the group's id
constexpr uint32_t KIND_SCREEN_LAYOUT = 0x1E043130;
constexpr uint32_t KIND_SWITCH_LAYOUT = 0x66221688;

constexpr uint32_t KIND_LABEL = 0xF480E110;
constexpr uint32_t KIND_IMAGE = 0x7AF0DA11;
constexpr uint32_t KIND_PANEL = 0xCE7186ED;
constexpr uint32_t KIND_COLOR_PANEL = 0x1BD54F6D;
constexpr uint32_t KIND_TOUCH_AREA = 0x8F576E5E;
constexpr uint32_t KIND_PUSH_BUTTON = 0x370293A1;
