// Kind identifiers of the framework's widget kinds; layouts and tools
// recognise children by them.
#pragma once

#include <cstdint>

// Gives widget kinds fixed 32-bit numbers. An init function stores one in the widget's kind field,
// and a container compares that field to decide how a child may be treated.
constexpr uint32_t kKindFixedLayout = 0x2C1967A2;
constexpr uint32_t kKindLinearLayout = 0xF3E88321;
// The linear layout casts a child with this id to Stretch and reads its weight, so only widgets
// that really begin with that record may carry it.
constexpr uint32_t kKindStretch = 0x922270D9;
constexpr uint32_t kKindScrollLayout = 0xE08B661F;
constexpr uint32_t kKindGroup = 0xBC16215B;
// A test for kKindGroup therefore accepts tag groups too, and one switch cannot have a case for
// both. Code that needs the tag callback cannot tell from the id whether it is there.
constexpr uint32_t kKindTagGroup = 0xBC16215B; // shares the group's id
constexpr uint32_t kKindScreenLayout = 0x1E043130;
constexpr uint32_t kKindSwitchLayout = 0x66221688;

constexpr uint32_t kKindLabel = 0xF480E110;
constexpr uint32_t kKindImage = 0x7AF0DA11;
constexpr uint32_t kKindPanel = 0xCE7186ED;
constexpr uint32_t kKindColorPanel = 0x1BD54F6D;
constexpr uint32_t kKindTouchArea = 0x8F576E5E;
constexpr uint32_t kKindPushButton = 0x370293A1;

constexpr uint32_t kKindRaisedBox = 0xBA6032A0;
constexpr uint32_t kKindSunkenBox = 0xC5CB9B78;
constexpr uint32_t kKindLine = 0x9F9BC352;
constexpr uint32_t kKindRoundRect = 0x126144A2;
constexpr uint32_t kKindDot = 0x40C87C5A;
constexpr uint32_t kKindRaisedDot = 0xE72EDCEB;
constexpr uint32_t kKindSunkenDot = 0x98857533;
constexpr uint32_t kKindGradientBox = 0x06216649;

constexpr uint32_t kKindProgressBar = 0xDFA193ED;
constexpr uint32_t kKindGauge = 0x9DD844DD;
constexpr uint32_t kKindClock = 0x60D0E151;
constexpr uint32_t kKindScrollBar = 0x092DCDA6;
constexpr uint32_t kKindIntDisplay = 0x0560FBA3;
constexpr uint32_t kKindNumberDisplay = 0x3CD3DF9A;
constexpr uint32_t kKindOptionButton = 0x643679B5;
constexpr uint32_t kKindCheckOption = 0xB0431942;
constexpr uint32_t kKindLabelButton = 0x014CC637;

constexpr uint32_t kKindScrollPanel = 0x4CA52D94;
constexpr uint32_t kKindImageButton = 0x2D03C02D;
constexpr uint32_t kKindRotatedImage = 0x9E5B6517;
constexpr uint32_t kKindDialKnob = 0x9C3BC216;

constexpr uint32_t kKindScrollView = 0x5CBAD9CD;
constexpr uint32_t kKindScrollList = 0xD4E4807C;
constexpr uint32_t kKindZoomImage = 0x759289FF;
constexpr uint32_t kKindRingGauge = 0x2E6EB73C;
constexpr uint32_t kKindRingArc = 0xCDF686F1; // a ring gauge's arcs
constexpr uint32_t kKindDialSet = 0xD98AD4AF;
constexpr uint32_t kKindDialFace = 0x45B488AB; // a dial set's scale, untracked
