/*
 * Checks the rules of the widget tree: who gets enabled, visited, placed, moved and freed, and in
 * which order. The nodes are mostly probes, whose slots log a line and then call the default
 * behaviour, so the log shows the path the tree code takes. A typical test builds a tree with
 * Make, clears the log, performs one operation and compares the lines. The clearing matters
 * because attaching an active widget under a running parent already logs an enable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Widget.h"

namespace {

// A widget kind that records every slot call as "<name>.<slot>".
struct Probe {
    // Must stay the first member: the slots receive a Widget pointer and cast it straight back to
    // Probe.
    Widget base;
    const char* name;
    std::vector<std::string>* log;
    // Optional hook, null unless a test sets it, for changing the tree in the middle of an update.
    void (*onUpdate)(Probe* self);
};

// Valid only for widgets embedded in a Probe with name and log set; a plain Widget must not be
// given the probe slots.
void Record(Widget* w, const char* slot) {
    Probe* p = reinterpret_cast<Probe*>(w);
    p->log->push_back(std::string(p->name) + "." + slot);
}

void ProbeEnable(Widget* w) {
    Record(w, "enable");
    Widget_DefaultEnable(w);
}
void ProbeDisable(Widget* w) {
    Record(w, "disable");
    Widget_DefaultDisable(w);
}
void ProbeUpdate(Widget* w) {
    Record(w, "update");
    Probe* p = reinterpret_cast<Probe*>(w);
    // Runs before the default update, so the hook can detach this widget while the parent's loop
    // is still visiting it.
    if (p->onUpdate) p->onUpdate(p);
    Widget_DefaultUpdate(w);
}
void ProbeRender(Widget* w) {
    Record(w, "render");
    Widget_DefaultRender(w);
}
void ProbeIdle(Widget* w) {
    Record(w, "idle");
    Widget_DefaultIdle(w);
}
void ProbeStart(Widget* w) {
    Record(w, "start");
    Widget_DefaultStart(w);
}
void ProbeEnd(Widget* w) {
    Record(w, "end");
    Widget_DefaultEnd(w);
}

// Filled by position, so the order must follow the members of WidgetSlots. Initialize uses the
// default and leaves no log line.
const WidgetSlots kProbeSlots = {Widget_DefaultInitialize,
                                 ProbeStart,
                                 ProbeEnable,
                                 ProbeUpdate,
                                 ProbeRender,
                                 ProbeIdle,
                                 ProbeDisable,
                                 ProbeEnd};

class WidgetTreeTest : public ::testing::Test {
  protected:
    // The probe slots go in after Widget_Init, which installs the default table. Each probe has
    // its own allocation, so the links between widgets survive growth of the vector.
    Probe* Make(const char* name, bool active = true) {
        probes.emplace_back(new Probe{});
        Probe* p = probes.back().get();
        Widget_Init(&p->base);
        p->base.slots = &kProbeSlots;
        p->name = name;
        p->log = &log;
        // Sets the bit directly instead of calling Widget_SetActive, so nothing is logged and the
        // enable happens later, on attaching to a running parent.
        if (active) p->base.flags |= kWidgetActive;
        return p;
    }
    // The root is created inactive so that Widget_SetActive makes a real transition; the enable it
    // logs is then cleared and tests start with an empty log.
    Widget* RunningRoot() {
        Widget* root = &Make("root", false)->base;
        root->flags |= kWidgetRoot;
        Widget_SetActive(root, true);
        log.clear();
        return root;
    }
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(WidgetTreeTest, RecordIsFiftySixBytesOnTheTarget) {
#if UINTPTR_MAX == 0xFFFFFFFF
    EXPECT_EQ(sizeof(Widget), 56u);
#else
    // The record grows with the pointer size, so the exact size is checked on 32-bit targets only.
    // Elsewhere the offset of flags is checked, which is 88 with 8-byte pointers.
    EXPECT_EQ(offsetof(Widget, flags), 8 + 4 + 4 + 16 + 7 * sizeof(void*));
#endif
    Widget w;
    Widget_Init(&w);
    EXPECT_EQ(w.kind, kWidgetKind);
    EXPECT_EQ(w.slots, &Widget_DefaultSlots);
}

TEST_F(WidgetTreeTest, EnableAndDisableFollowRunningTransitionsOnly) {
    Widget* root = RunningRoot();
    Probe* a = Make("a");
    Widget_AttachFirst(&a->base, root);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enable"}));

    log.clear();
    Widget* idleParent = &Make("p", false)->base; // inactive parent under the root
    Widget_AttachFirst(idleParent, root);
    Probe* b = Make("b");
    // b has its active flag, but a widget runs only if its parent runs too, so its enable waits
    // until p is activated.
    Widget_AttachFirst(&b->base, idleParent);
    EXPECT_TRUE(log.empty()) << "parent is not running";

    Widget_SetActive(idleParent, true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enable", "b.enable"}));

    log.clear();
    Widget_SetActive(&b->base, true); // already set: nothing, no dirty mark
    // The activation above may have marked the parent, so the bit is cleared by hand; otherwise
    // the check below could not tell whether the repeated call set it.
    idleParent->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
    Widget_SetActive(&b->base, true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Widget_Has(idleParent, kWidgetLayoutDirty));

    Widget_Detach(&b->base);
    EXPECT_EQ(log, (std::vector<std::string>{"b.disable"}));
    EXPECT_FALSE(Widget_Has(&b->base, kWidgetPositioned));

    log.clear();
    // The parent logs first, then its children from last to first: p was attached in front of a,
    // yet a is disabled before it. The detached b is no longer reached.
    Widget_SetActive(root, false);
    EXPECT_EQ(log, (std::vector<std::string>{"root.disable", "a.disable", "p.disable"}));
    log.clear();
    Widget_SetActive(root, false);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTreeTest, MovingARunningWidgetBetweenRunningParentsLeavesItEnabled) {
    Widget* root = RunningRoot();
    Probe *left = Make("l"), *right = Make("r"), *c = Make("c");
    Widget_AttachFirst(&left->base, root);
    Widget_AttachFirst(&right->base, root);
    Widget_AttachFirst(&c->base, &left->base);
    log.clear();
    // A move is a detach followed by an attach, so the widget sees a disable and an enable even
    // though both parents are running.
    Widget_AttachLast(&c->base, &right->base);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.enable"}));
    EXPECT_EQ(right->base.firstChild, &c->base);
    EXPECT_EQ(left->base.firstChild, nullptr);
}

TEST_F(WidgetTreeTest, AttachOrderContainerRedirectionAndRootRefusal) {
    Widget* parent = &Make("p")->base;
    Widget* inner = &Make("inner")->base;
    Widget_AttachFirst(inner, parent);
    // Set only after inner is attached, because from here on anything attached to parent is
    // redirected into inner.
    parent->container = inner;
    Widget *a = &Make("a")->base, *b = &Make("b")->base, *c = &Make("c")->base;
    Widget_AttachFirst(a, parent);
    Widget_AttachFirst(b, parent);
    // Inside inner the list grows as a, then b a, then b a c.
    Widget_AttachLast(c, parent);
    EXPECT_EQ(a->parent, inner);
    EXPECT_EQ(inner->firstChild, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(inner->lastChild, c);
    EXPECT_EQ(c->previous, a);

    Widget* root = &Make("root")->base;
    root->flags |= kWidgetRoot;
    // A widget flagged as root never gets a parent; the call leaves it unattached.
    Widget_AttachFirst(root, parent);
    EXPECT_EQ(root->parent, nullptr);
}

TEST_F(WidgetTreeTest, DefaultSlotOrderAndPositionedRule) {
    Widget* root = RunningRoot();
    root->width = 320;
    root->height = 240;
    Probe *a = Make("a"), *b = Make("b"), *off = Make("off", false);
    Widget_AttachLast(&a->base, root);
    Widget_AttachLast(&off->base, root);
    Widget_AttachLast(&b->base, root);
    // Cleared so that the update below has to set it again, which shows that placing happens
    // during the update.
    b->base.flags &= static_cast<uint8_t>(~kWidgetPositioned);
    log.clear();
    // Calling the default directly keeps the root itself out of the log. Active children take the
    // root's size, hence the width of 320, while the inactive one is neither updated nor placed.
    Widget_DefaultUpdate(root);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update"}));
    EXPECT_EQ(a->base.width, 320);
    EXPECT_TRUE(Widget_Has(&b->base, kWidgetPositioned));
    EXPECT_FALSE(Widget_Has(&off->base, kWidgetPositioned));

    // Active but not placed: skipped by render, still idles.
    a->base.flags &= static_cast<uint8_t>(~kWidgetPositioned);
    log.clear();
    Widget_DefaultRender(root);
    Widget_DefaultIdle(root);
    EXPECT_EQ(log, (std::vector<std::string>{"b.render", "a.idle", "b.idle"}));

    log.clear();
    // Start ignores the active flag, so off is included, and it walks from the last child to the
    // first, the reverse of update, render and idle.
    Widget_DefaultStart(root);
    EXPECT_EQ(log, (std::vector<std::string>{"b.start", "off.start", "a.start"}));
}

TEST_F(WidgetTreeTest, ChildRemovingItselfDuringUpdateDoesNotStopIteration) {
    Widget* root = RunningRoot();
    Probe *a = Make("a"), *b = Make("b"), *c = Make("c");
    Widget_AttachLast(&a->base, root);
    Widget_AttachLast(&b->base, root);
    Widget_AttachLast(&c->base, root);
    // Unlinks b while the update loop is standing on it; c.update in the log shows that the loop
    // still gets to the next sibling.
    b->onUpdate = [](Probe* self) { Widget_Detach(&self->base); };
    log.clear();
    Widget_DefaultUpdate(root);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "b.disable", "c.update"}));
    EXPECT_EQ(a->base.next, &c->base);
}

TEST_F(WidgetTreeTest, LocalSettersMarkParentOnlyOnChange) {
    Widget* parent = &Make("p")->base;
    Widget* c = &Make("c")->base;
    Widget_AttachFirst(c, parent);
    // Attaching may have marked the parent, so it starts clean here. Setting x and width to 0 then
    // repeats their initial values and must not mark it, while height 7 is a change.
    parent->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty);
    Widget_SetLocalX(c, 0);
    Widget_SetLocalWidth(c, 0);
    EXPECT_FALSE(Widget_Has(parent, kWidgetLayoutDirty));
    Widget_SetLocalHeight(c, 7);
    EXPECT_TRUE(Widget_Has(parent, kWidgetLayoutDirty));
}

TEST_F(WidgetTreeTest, MoveToShiftsActiveDescendantsOnly) {
    Widget* top = &Make("top")->base;
    Widget* child = &Make("child")->base;
    Widget* grand = &Make("grand")->base;
    Widget* hidden = &Make("hidden", false)->base;
    Widget* underHidden = &Make("under")->base;
    Widget_AttachFirst(child, top);
    Widget_AttachFirst(grand, child);
    Widget_AttachFirst(hidden, top);
    Widget_AttachFirst(underHidden, hidden);
    Widget_SetGlobalRect(top, 10, 10, 100, 100);
    Widget_SetGlobalRect(child, 12, 14, 20, 20);
    Widget_SetGlobalRect(grand, 13, 15, 5, 5);
    Widget_SetGlobalRect(hidden, 40, 40, 5, 5);
    Widget_SetGlobalRect(underHidden, 41, 41, 5, 5);

    // Same position as before, so the shift is zero and the child keeps its place.
    Widget_MoveTo(top, 10, 10, 100, 100);
    EXPECT_EQ(child->x, 12);

    // The shift is +5, -5: child goes from 12, 14 to 17, 9 and grand from 13, 15 to 18, 10. The
    // walk stops at the inactive hidden, so underHidden stays put although its own flag is active.
    Widget_MoveTo(top, 15, 5, 100, 100);
    EXPECT_EQ(child->x, 17);
    EXPECT_EQ(child->y, 9);
    EXPECT_EQ(grand->x, 18);
    EXPECT_EQ(grand->y, 10);
    EXPECT_EQ(hidden->x, 40);
    EXPECT_EQ(underHidden->x, 41);
}

TEST_F(WidgetTreeTest, FreeRefusesAttachedWidgetsAndDefersTheRest) {
    Widget* parent = &Make("p")->base;
    Widget* heap = Widget_Alloc(sizeof(Widget) + 16);
    Widget_Init(heap);
    Widget_AttachFirst(heap, parent);
    // The refusal is reported on standard output and has no return value here, so the text is
    // captured to check it.
    testing::internal::CaptureStdout();
    Widget_Free(heap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to free widget with parent\n");
    EXPECT_EQ(heap->parent, parent);
    EXPECT_EQ(Widget_PendingFreeCount(), 0);

    Widget_Detach(heap);
    // Once detached, the widget is only queued. Its memory stays readable until Widget_FlushFreed,
    // after which heap must not be used.
    Widget_Free(heap);
    EXPECT_EQ(Widget_PendingFreeCount(), 1);
    EXPECT_EQ(heap->slots, &Widget_DefaultSlots) << "still readable until the frame ends";
    Widget_FlushFreed();
    EXPECT_EQ(Widget_PendingFreeCount(), 0);
}

TEST_F(WidgetTreeTest, EndFreesOwnedChildrenAfterEndingAll) {
    Widget* parent = &Make("p")->base;
    Probe* kept = Make("kept");
    Widget_AttachLast(&kept->base, parent);
    // Sized like a Probe but left with the default slots, so its end leaves no log line and only
    // kept.end appears.
    Widget* owned = Widget_Alloc(sizeof(Probe));
    Widget_Init(owned);
    owned->flags |= kWidgetOwnedByParent;
    Widget_AttachLast(owned, parent);
    log.clear();
    // The owned child is unlinked and queued for freeing, while kept stays attached as both first
    // and last child.
    Widget_DefaultEnd(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"kept.end"}));
    EXPECT_EQ(parent->firstChild, &kept->base);
    EXPECT_EQ(parent->lastChild, &kept->base);
    EXPECT_EQ(Widget_PendingFreeCount(), 1);
    Widget_FlushFreed();
}

} // namespace
