// The co-processor runs at most one animation (spinner, screensaver,
// sketch); the last client to start one owns it, and only the owner (or an
// anonymous stop) may stop it.
#pragma once

#include <cstdint>

void Animation_Spinner(const void* owner, int16_t x, int16_t y, uint16_t style, uint16_t scale);
void Animation_Screensaver(const void* owner);
void Animation_Sketch(const void* owner, uint32_t xy, uint32_t wh, uint32_t ptr, uint16_t format);
void Animation_Stop(const void* owner);
const void* Animation_Owner();

// Tests only: no owner, as at program start.
void Animation_ResetForTest();
