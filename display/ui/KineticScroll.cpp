/*
 * Turns finger movement into a scroll position held within the owner's limits. A press records the
 * touch and scroll anchors; while it lasts, Follow places the scroll relative to them and smooths
 * a velocity, which Coast spends after release from the same anchor and offset. Velocity is
 * measured per update, so KineticScroll_Update should run once a frame.
 */
#include "KineticScroll.h"

#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"

namespace {

constexpr uint8_t kAxisX = 1, kAxisY = 2;

int Zero(void*) {
    return 0;
}
int One(void*) {
    return 1;
}
int Two(void*) {
    return 2;
}
void NoChange(void*) {}

int16_t Clamp(int v, int low, int high) {
    return static_cast<int16_t>(v < low ? low : (v > high ? high : v));
}
int Abs(int v) {
    return v < 0 ? -v : v;
}

// Anchors a new drag. Zeroing the velocity also stops a coast still in progress, and the enabled
// axes are asked only here, so a change during the drag waits for the next press.
void OnPress(void* self) {
    KineticScroll* ks = static_cast<KineticScroll*>(self);
    ks->axes = static_cast<uint8_t>((ks->horizontalEnabled(ks->owner) ? kAxisX : 0) |
                                    (ks->verticalEnabled(ks->owner) ? kAxisY : 0));
    ks->startTouchX = Touch_X();
    ks->startTouchY = Touch_Y();
    ks->startScrollX = ks->scrollX;
    ks->startScrollY = ks->scrollY;
    ks->offsetX = ks->offsetY = 0;
    ks->previousOffsetX = ks->previousOffsetY = 0;
    ks->velocityX = ks->velocityY = 0;
}

void Follow(int touch, int startTouch, int startScroll, int low, int high, int deadZone,
            float* offset, float* previous, float* velocity, int16_t* current, uint8_t* changed) {
    float value = static_cast<float>(touch - startTouch);
    // Movement since the last update makes up a fifth of the new velocity: a steady 10 pixels per
    // frame from rest gives 2, then 3.6.
    float delta = value - *previous;
    *offset = value;
    *previous = value;
    *velocity = delta * 0.2f + *velocity * 0.8f;
    int16_t target = Clamp(startScroll + touch - startTouch, low, high);
    // The dead zone is measured from the current scroll, not the press point, so it filters jitter
    // throughout the drag. With 2, the target must be at least 3 pixels away.
    if (Abs(target - *current) > deadZone) {
        *current = target;
        *changed = 1;
    }
}

void Coast(int startScroll, int low, int high, float* offset, float* velocity, int16_t* current,
           uint8_t* changed) {
    // The cast drops the fraction, so coasting ends once the speed is below one pixel per update.
    // A release at 10 coasts for 28 updates.
    if (static_cast<int>(*velocity) == 0) return;
    *velocity *= 0.92f;
    *offset += *velocity;
    int16_t next = Clamp(static_cast<int>(*offset) + startScroll, low, high);
    if (next != *current) {
        *current = next;
        *changed = 1;
    }
}

} // namespace

void KineticScroll_Init(KineticScroll* ks, void* owner) {
    *ks = KineticScroll{};
    ks->owner = owner;
    ks->horizontalEnabled = Zero;
    ks->verticalEnabled = One;
    ks->deadZone = Two;
    // All limits are zero, so nothing scrolls until the owner supplies its own.
    ks->minScrollX = ks->maxScrollX = ks->minScrollY = ks->maxScrollY = Zero;
    ks->onChange = NoChange;
    TouchTag_Init(&ks->touch, ks);
    ks->touch.onPress = OnPress;
}

void KineticScroll_Start(KineticScroll* ks) {
    TouchTag_Register(&ks->touch);
}
void KineticScroll_End(KineticScroll* ks) {
    TouchTag_Unregister(&ks->touch);
}

void KineticScroll_Update(KineticScroll* ks) {
    TouchTag_Update(&ks->touch);
    void* o = ks->owner;
    int dead = ks->deadZone(o);
    if (ks->touch.pressed) {
        if (ks->axes & kAxisX) {
            Follow(Touch_X(), ks->startTouchX, ks->startScrollX, ks->minScrollX(o),
                   ks->maxScrollX(o), dead, &ks->offsetX, &ks->previousOffsetX, &ks->velocityX,
                   &ks->scrollX, &ks->changed);
        }
        if (ks->axes & kAxisY) {
            Follow(Touch_Y(), ks->startTouchY, ks->startScrollY, ks->minScrollY(o),
                   ks->maxScrollY(o), dead, &ks->offsetY, &ks->previousOffsetY, &ks->velocityY,
                   &ks->scrollY, &ks->changed);
        }
    } else {
        // An axis left out at press time does not coast either, because OnPress zeroed its
        // velocity and Follow never raised it.
        Coast(ks->startScrollX, ks->minScrollX(o), ks->maxScrollX(o), &ks->offsetX, &ks->velocityX,
              &ks->scrollX, &ks->changed);
        Coast(ks->startScrollY, ks->minScrollY(o), ks->maxScrollY(o), &ks->offsetY, &ks->velocityY,
              &ks->scrollY, &ks->changed);
    }
    if (ks->changed) {
        // Movement on both axes leads to a single onChange call per update.
        ks->changed = 0;
        ks->onChange(o);
    }
}

void KineticScroll_DrawTouchRect(KineticScroll* ks, int16_t x, int16_t y, int16_t w, int16_t h) {
    // Saving and restoring the state keeps the closed colour mask and the tag from affecting later
    // drawing.
    Dl_Save();
    Gfx_EmitDl(dl::ColorMask(0, 0, 0, 0));
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&ks->touch)));
    Draw_FillRect(x, y, w, h);
    Dl_Restore();
}
