// The base record of every user-interface element, its table of eight
// life-cycle operations and the tree operations.  Kinds embed `Widget` first
// and replace the slots they need.
#pragma once

#include <cstddef>
#include <cstdint>

struct Widget;

struct WidgetSlots {
    void (*initialize)(Widget* w);
    void (*start)(Widget* w);
    void (*enable)(Widget* w);
    void (*update)(Widget* w);
    void (*render)(Widget* w);
    void (*idle)(Widget* w);
    void (*disable)(Widget* w);
    void (*end)(Widget* w);
};

constexpr uint32_t kWidgetKind = 0x1EA612C1;

constexpr uint8_t kWidgetActive = 1u << 0;
constexpr uint8_t kWidgetLayoutDirty = 1u << 1;
constexpr uint8_t kWidgetRoot = 1u << 2;
constexpr uint8_t kWidgetOwnedByParent = 1u << 3;
constexpr uint8_t kWidgetPositioned = 1u << 4;

struct Widget {
    void* owner; // argument of every property callback
    uint32_t kind;
    int16_t localX, localY, localWidth, localHeight;
    int16_t x, y, width, height; // global rectangle from the parent's layout
    const WidgetSlots* slots;
    Widget* parent;
    Widget* next;     // towards the last child
    Widget* previous; // towards the first child
    Widget* lastChild;
    Widget* firstChild;
    Widget* container; // child-container redirection; free-list link once freed
    uint8_t flags;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(Widget) == 56, "Widget must be 56 bytes on the 32-bit target");
#endif

extern const WidgetSlots Widget_DefaultSlots;

void Widget_DefaultInitialize(Widget* w);
void Widget_DefaultStart(Widget* w);
void Widget_DefaultEnable(Widget* w);
void Widget_DefaultUpdate(Widget* w);
void Widget_DefaultRender(Widget* w);
void Widget_DefaultIdle(Widget* w);
void Widget_DefaultDisable(Widget* w);
void Widget_DefaultEnd(Widget* w);

// Slot calls through the widget's table.
inline void Widget_Start(Widget* w) {
    w->slots->start(w);
}
inline void Widget_Enable(Widget* w) {
    w->slots->enable(w);
}
inline void Widget_Update(Widget* w) {
    w->slots->update(w);
}
inline void Widget_Render(Widget* w) {
    w->slots->render(w);
}
inline void Widget_Idle(Widget* w) {
    w->slots->idle(w);
}
inline void Widget_Disable(Widget* w) {
    w->slots->disable(w);
}
inline void Widget_End(Widget* w) {
    w->slots->end(w);
}

inline bool Widget_Has(const Widget* w, uint8_t flag) {
    return (w->flags & flag) != 0;
}
inline void Widget_MarkDirty(Widget* w) {
    if (w) w->flags |= kWidgetLayoutDirty;
}

void Widget_Init(Widget* w);
void Widget_AttachFirst(Widget* w, Widget* parent);
void Widget_AttachLast(Widget* w, Widget* parent);
void Widget_Detach(Widget* w);
void Widget_SetActive(Widget* w, bool on);
bool Widget_IsRunning(const Widget* w);
void Widget_SetLocalX(Widget* w, int16_t value);
void Widget_SetLocalY(Widget* w, int16_t value);
void Widget_SetLocalWidth(Widget* w, int16_t value);
void Widget_SetLocalHeight(Widget* w, int16_t value);
void Widget_SetGlobalRect(Widget* w, int16_t x, int16_t y, int16_t width, int16_t height);
void Widget_MoveTo(Widget* w, int16_t x, int16_t y, int16_t width, int16_t height);

// Heap widgets handed to Widget_Free must come from Widget_Alloc.
Widget* Widget_Alloc(size_t recordSize);
void Widget_Free(Widget* w);
void Widget_FlushFreed();
// Number of widgets waiting on the deferred-free list (for diagnostics).
int Widget_PendingFreeCount();

// Child iteration that survives the called operation detaching the child:
// the neighbour read before the call is used when the child has left.
template <typename Fn> void Widget_ForEachFirstToLast(Widget* parent, Fn fn) {
    Widget* child = parent->firstChild;
    while (child) {
        Widget* saved = child->next;
        fn(child);
        child = (child->parent == parent) ? child->next : saved;
    }
}

template <typename Fn> void Widget_ForEachLastToFirst(Widget* parent, Fn fn) {
    Widget* child = parent->lastChild;
    while (child) {
        Widget* saved = child->previous;
        fn(child);
        child = (child->parent == parent) ? child->previous : saved;
    }
}
