// Drag-to-scroll controller embedded in scrolling kinds: follows the finger
// while pressed (with a dead zone), then coasts with a decaying velocity.
#pragma once

#include <cstdint>

#include "Touch.h"

struct KineticScroll {
    void* owner;
    // Properties, evaluated every frame.
    int (*horizontalEnabled)(void* owner);
    int (*verticalEnabled)(void* owner);
    int (*deadZone)(void* owner);
    int (*minScrollX)(void* owner);
    int (*maxScrollX)(void* owner);
    int (*minScrollY)(void* owner);
    int (*maxScrollY)(void* owner);
    void (*onChange)(void* owner);

    TouchTag touch; // press detection over the touch rectangle
    uint8_t axes;   // bit 0 horizontal, bit 1 vertical, fixed at press time
    int16_t startTouchX, startTouchY;
    int16_t startScrollX, startScrollY;
    float offsetX, offsetY;
    float previousOffsetX, previousOffsetY;
    float velocityX, velocityY;
    int16_t scrollX, scrollY;
    uint8_t changed;
};

void KineticScroll_Init(KineticScroll* ks, void* owner);
void KineticScroll_Start(KineticScroll* ks); // registers the touch tag
void KineticScroll_End(KineticScroll* ks);
// Per frame, from the owner's update.
void KineticScroll_Update(KineticScroll* ks);
// Draws the touch rectangle into the tag buffer only.
void KineticScroll_DrawTouchRect(KineticScroll* ks, int16_t x, int16_t y, int16_t w, int16_t h);
