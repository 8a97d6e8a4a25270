// Touch input: one sample of the chip's touch registers per frame, and
// press / release / tap events for the touchable elements, each of which
// owns a TouchTag with a tag number from 1 to 254.
#pragma once

#include <cstdint>

struct TouchTag {
    void* owner;
    void (*onPress)(void* owner);
    void (*onRelease)(void* owner);
    void (*onTap)(void* owner);
    int32_t tagIndex; // 1..254 when registered, else 0
    int32_t pressed;  // a press that started on this tag is in progress
};

struct TouchState {
    int16_t deltaX, deltaY;
    uint8_t currentTag; // 0 untouched, 255 untagged area or taps suppressed
    uint8_t suppressTaps;
    int32_t lastXY; // x in bits 16-31, y in bits 0-15
    uint8_t pressTag;
    uint8_t releaseTag;
    uint32_t lastSampledFrame;
};

constexpr int kTouchTagCount = 255;

extern const TouchTag TouchTag_Template;

// Starts a fresh touch state and an empty tag table.
void Touch_Reset();
const TouchState* Touch_State();

void Touch_Sample();
// True while any touchable element holds a tag: only then does the economy
// frame loop read the touch registers every turn.
bool Touch_InUse();
void Touch_SuppressTaps();
uint8_t Touch_CurrentTag();
int16_t Touch_X();
int16_t Touch_Y();
int16_t Touch_DeltaX();
int16_t Touch_DeltaY();

void TouchTag_Init(TouchTag* tag, void* owner);
void TouchTag_Register(TouchTag* tag);
void TouchTag_Unregister(TouchTag* tag);
void TouchTag_Update(TouchTag* tag);
uint8_t TouchTag_Value(const TouchTag* tag);
bool TouchTag_IsPressed(const TouchTag* tag);
bool TouchTag_IsPressedInside(const TouchTag* tag);
bool TouchTag_IsInside(const TouchTag* tag);
