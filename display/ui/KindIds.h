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

constexpr uint32_t KIND_RAISED_BOX = 0xBA6032A0;
constexpr uint32_t KIND_SUNKEN_BOX = 0xC5CB9B78;
constexpr uint32_t KIND_LINE = 0x9F9BC352;
constexpr uint32_t KIND_ROUND_RECT = 0x126144A2;
constexpr uint32_t KIND_DOT = 0x40C87C5A;
constexpr uint32_t KIND_RAISED_DOT = 0xE72EDCEB;
constexpr uint32_t KIND_SUNKEN_DOT = 0x98857533;
constexpr uint32_t KIND_GRADIENT_BOX = 0x06216649;

constexpr uint32_t KIND_PROGRESS_BAR = 0xDFA193ED;
constexpr uint32_t KIND_GAUGE = 0x9DD844DD;
constexpr uint32_t KIND_CLOCK = 0x60D0E151;
constexpr uint32_t KIND_SCROLL_BAR = 0x092DCDA6;
constexpr uint32_t KIND_INT_DISPLAY = 0x0560FBA3;
constexpr uint32_t KIND_NUMBER_DISPLAY = 0x3CD3DF9A;
constexpr uint32_t KIND_OPTION_BUTTON = 0x643679B5;
constexpr uint32_t KIND_CHECK_OPTION = 0xB0431942;
constexpr uint32_t KIND_LABEL_BUTTON = 0x014CC637;

constexpr uint32_t KIND_SCROLL_PANEL = 0x4CA52D94;
constexpr uint32_t KIND_IMAGE_BUTTON = 0x2D03C02D;
constexpr uint32_t KIND_ROTATED_IMAGE = 0x9E5B6517;
constexpr uint32_t KIND_DIAL_KNOB = 0x9C3BC216;

constexpr uint32_t kKindScrollView = 0x5CBAD9CD;
constexpr uint32_t kKindScrollList = 0xD4E4807C;
constexpr uint32_t kKindZoomImage = 0x759289FF;
constexpr uint32_t kKindRingGauge = 0x2E6EB73C;
constexpr uint32_t kKindRingArc = 0xCDF686F1; // a ring gauge's arcs
constexpr uint32_t kKindDialSet = 0xD98AD4AF;
constexpr uint32_t kKindDialFace = 0x45B488AB; // a dial set's scale, untracked
