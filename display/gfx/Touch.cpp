/*
 * Turns the chip's touch registers into press, release and tap callbacks. Touch_Sample fills the
 * shared g_touch at most once per frame counter value, and TouchTag_Update compares it with one
 * element's tag number and pressed flag. A tag number is an index into g_table, whose slot 0 stays
 * empty so that 0 can mean unregistered. TouchTag_Init has to run before a tag's other calls,
 * because they read its fields and call through its pointers.
 */
#include "Touch.h"

#include "GfxContext.h"
#include "TouchRegisters.h"

namespace {

void NoOp(void*) {}

TouchState g_touch;
bool g_sampledOnce = false;
// Holds bare pointers: an element destroyed without TouchTag_Unregister would keep its slot taken
// and Touch_InUse true.
TouchTag* g_table[kTouchTagCount];

// The unsigned shift brings x down without sign bits, and the cast restores its sign: 0x0064FFFE
// gives x 100 and y -2.
int16_t XOf(int32_t xy) {
    return static_cast<int16_t>(static_cast<uint32_t>(xy) >> 16);
}
int16_t YOf(int32_t xy) {
    return static_cast<int16_t>(static_cast<uint32_t>(xy) & 0xFFFF);
}

void TakeDeltas(int32_t xy) {
    g_touch.deltaX = static_cast<int16_t>(XOf(xy) - XOf(g_touch.lastXY));
    g_touch.deltaY = static_cast<int16_t>(YOf(xy) - YOf(g_touch.lastXY));
}

bool Registered(const TouchTag* tag) {
    return tag->tagIndex > 0 && tag->tagIndex < kTouchTagCount;
}

} // namespace

const TouchTag TouchTag_Template = {nullptr, NoOp, NoOp, NoOp, 0, 0};

void Touch_Reset() {
    g_touch = TouchState{};
    g_sampledOnce = false;
    for (auto& slot : g_table)
        slot = nullptr;
}

const TouchState* Touch_State() {
    return &g_touch;
}

void Touch_Sample() {
    uint32_t frame = Gfx_FrameCounter();
    // The flag lets the first sample through even when the frame counter is still 0, the value a
    // reset leaves in lastSampledFrame.
    if (g_sampledOnce && frame == g_touch.lastSampledFrame) return;
    g_sampledOnce = true;
    g_touch.lastSampledFrame = frame;

    HalContext* ctx = Gfx_Hal();
    uint32_t raw = Hal_Rd32(ctx, REG_TOUCH_TAG_XY);
    // The sign bit of x or y marks no touch. releaseTag must take currentTag before it is cleared,
    // and lastXY keeps the last touched point.
    if (raw & 0x80008000u) {
        g_touch.deltaX = 0;
        g_touch.deltaY = 0;
        g_touch.pressTag = 0;
        g_touch.releaseTag = g_touch.currentTag;
        g_touch.suppressTaps = 0;
        g_touch.currentTag = 0;
        return;
    }
    int32_t xy = static_cast<int32_t>(raw);
    uint8_t t = Hal_Rd8(ctx, REG_TOUCH_TAG);
    if (t == 0) {
        // The chip has not resolved a tag for this point yet.
        if (g_touch.currentTag == 0) {
            g_touch.lastXY = xy;
            g_touch.pressTag = 0;
            g_touch.releaseTag = 0;
            g_touch.suppressTaps = 0;
        } else {
            // 255 is above the highest slot, 254, so a suppressed touch ends with a releaseTag
            // that matches no element and no tap fires.
            if (g_touch.suppressTaps) g_touch.currentTag = 255;
            TakeDeltas(xy);
            g_touch.lastXY = xy;
            if (g_touch.pressTag == 0) g_touch.pressTag = g_touch.currentTag;
        }
        return;
    }
    uint8_t current = g_touch.suppressTaps ? 255 : t;
    // A new contact skips this, or its delta would be the jump from where the previous touch
    // ended.
    if (g_touch.currentTag != 0) TakeDeltas(xy);
    g_touch.lastXY = xy;
    // Latched for the whole contact: sliding from tag 3 to tag 5 keeps pressTag 3, and lifting
    // there sets releaseTag 5, so tag 3 gets a release but no tap.
    if (g_touch.pressTag == 0) g_touch.pressTag = current;
    g_touch.currentTag = current;
}

bool Touch_InUse() {
    for (int i = 1; i < kTouchTagCount; ++i)
        if (g_table[i]) return true;
    return false;
}

void Touch_SuppressTaps() {
    g_touch.suppressTaps = 1;
}
uint8_t Touch_CurrentTag() {
    return g_touch.currentTag;
}
int16_t Touch_X() {
    return XOf(g_touch.lastXY);
}
int16_t Touch_Y() {
    return YOf(g_touch.lastXY);
}
int16_t Touch_DeltaX() {
    return g_touch.deltaX;
}
int16_t Touch_DeltaY() {
    return g_touch.deltaY;
}

void TouchTag_Init(TouchTag* tag, void* owner) {
    *tag = TouchTag_Template;
    tag->owner = owner;
}

void TouchTag_Register(TouchTag* tag) {
    if (tag->tagIndex != 0) TouchTag_Unregister(tag);
    // Takes the lowest free slot; with all 254 taken, tagIndex stays 0 and the next
    // TouchTag_Update tries again.
    for (int i = 1; i < kTouchTagCount; ++i) {
        if (!g_table[i]) {
            g_table[i] = tag;
            tag->tagIndex = i;
            return;
        }
    }
}

void TouchTag_Unregister(TouchTag* tag) {
    // An element removed in mid-press still gets its onRelease, but no onTap.
    if (tag->pressed) {
        tag->pressed = 0;
        tag->onRelease(tag->owner);
    }
    if (Registered(tag) && g_table[tag->tagIndex] == tag) g_table[tag->tagIndex] = nullptr;
    tag->tagIndex = 0;
}

void TouchTag_Update(TouchTag* tag) {
    Touch_Sample();
    // After Touch_Reset an element still carries its old number. Zeroing it first makes
    // TouchTag_Register skip the unregister step and simply pick a new slot.
    if (!Registered(tag) || g_table[tag->tagIndex] != tag) {
        tag->tagIndex = 0;
        TouchTag_Register(tag);
        if (tag->tagIndex == 0) return;
    }
    if (!tag->pressed && tag->tagIndex == g_touch.pressTag) {
        tag->pressed = 1;
        tag->onPress(tag->owner);
    } else if (tag->pressed && tag->tagIndex != g_touch.pressTag) {
        tag->pressed = 0;
        tag->onRelease(tag->owner);
        if (g_touch.releaseTag == tag->tagIndex) tag->onTap(tag->owner);
    }
}

uint8_t TouchTag_Value(const TouchTag* tag) {
    return Registered(tag) ? static_cast<uint8_t>(tag->tagIndex) : 255;
}

bool TouchTag_IsPressed(const TouchTag* tag) {
    return Registered(tag) && tag->tagIndex == g_touch.pressTag;
}

bool TouchTag_IsPressedInside(const TouchTag* tag) {
    return Registered(tag) && tag->tagIndex == g_touch.pressTag &&
           tag->tagIndex == g_touch.currentTag;
}

bool TouchTag_IsInside(const TouchTag* tag) {
    return Registered(tag) && tag->tagIndex == g_touch.currentTag;
}
