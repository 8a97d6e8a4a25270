/*
 * Drives the touch tag code through rendered frames and checks which tag numbers the records get
 * and which press, release and tap events they send. SetUp renders a fixed layout of tag areas,
 * and a test then moves the finger over it frame by frame with FrameAt or FrameOver. The callbacks
 * set by InitTag append "name.event" strings to the shared g_events, which is compared with the
 * expected order. A record has to be initialised before it is registered or updated.
 */
#include <string>
#include <vector>

#include "ChipFixture.h"

namespace {

std::vector<std::string> g_events;

// The tag's owner pointer leads back to the Named around it, so a record must stay at its address
// once InitTag has run.
struct Named {
    TouchTag tag;
    const char* name;
};

void Log(void* owner, const char* what) {
    g_events.push_back(std::string(static_cast<Named*>(owner)->name) + "." + what);
}

class TouchTest : public ChipFixture {
  protected:
    void SetUp() override {
        ChipFixture::SetUp();
        g_events.clear();
        frame = 0;
        // Tag 1 on the left, tag 2 in the middle, the cleared 255 on the right,
        // and a strip drawn with tag 0 (not resolved) at the bottom.
        RenderTagLayout({{1, 0, 0, 100, 200}, {2, 100, 0, 100, 200}, {0, 0, 200, 320, 40}});
    }

    void InitTag(Named& n, const char* name) {
        TouchTag_Init(&n.tag, &n);
        n.name = name;
        n.tag.onPress = [](void* o) { Log(o, "press"); };
        n.tag.onRelease = [](void* o) { Log(o, "release"); };
        n.tag.onTap = [](void* o) { Log(o, "tap"); };
    }

    // One frame with the finger at (x, y) (x < 0: lifted), then the update of
    // the given records.
    void FrameAt(int x, int y, std::initializer_list<Named*> records) {
        // Counts up from 1 in each test. Without a new number the touch state would keep the
        // sample of the previous frame, and the finger position set next would go unread.
        Gfx_SetFrameCounter(++frame);
        Finger(x, y);
        for (Named* n : records)
            TouchTag_Update(&n->tag);
    }

    // One frame with the finger over an area of the given tag (-1: lifted).
    void FrameOver(int tag, std::initializer_list<Named*> records) {
        // The points lie inside the areas drawn in SetUp: (50, 220) hits the strip from y 200 to
        // 239, and (250, 50) lies right of x = 200, where nothing is drawn.
        switch (tag) {
        case 1:
            FrameAt(50, 50, records);
            break;
        case 2:
            FrameAt(150, 50, records);
            break;
        case 255:
            FrameAt(250, 50, records);
            break;
        case 0:
            FrameAt(50, 220, records);
            break;
        default:
            FrameAt(-1, -1, records);
            break;
        }
    }

    uint32_t frame = 0;
};

TEST_F(TouchTest, RegistrationTakesLowestFreeSlotAndUnregisterFreesIt) {
    Named a, b, c;
    InitTag(a, "a");
    InitTag(b, "b");
    InitTag(c, "c");
    TouchTag_Register(&a.tag);
    TouchTag_Register(&b.tag);
    EXPECT_EQ(a.tag.tagIndex, 1);
    EXPECT_EQ(b.tag.tagIndex, 2);
    TouchTag_Unregister(&a.tag);
    EXPECT_EQ(TouchTag_Value(&a.tag), 255);
    TouchTag_Register(&c.tag);
    EXPECT_EQ(c.tag.tagIndex, 1);
    TouchTag_Register(&b.tag); // re-registering moves it to the lowest free slot
    EXPECT_EQ(b.tag.tagIndex, 2);
}

TEST_F(TouchTest, FullTableLeavesExtraRecordsUntagged) {
    // Tags 1 to 254 can be given out, so of 255 records the last one gets index 0. The vector has
    // its full size from the start, which keeps the owner pointers valid.
    std::vector<Named> many(255);
    for (auto& n : many) {
        InitTag(n, "n");
        TouchTag_Register(&n.tag);
    }
    EXPECT_EQ(many[253].tag.tagIndex, 254);
    EXPECT_EQ(many[254].tag.tagIndex, 0);
    EXPECT_EQ(TouchTag_Value(&many[254].tag), 255);
    FrameOver(1, {&many[254]});
    EXPECT_EQ(many[254].tag.tagIndex, 0);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(TouchTest, EventSequencesOfPressesAndLifts) {
    struct Step {
        int tag; // -1: finger up
    };
    struct Case {
        const char* name;
        std::vector<int> tags;
        bool suppressAfterFirst;
        std::vector<std::string> events;
    } cases[] = {
        {"tap", {1, 1, -1}, false, {"five.press", "five.release", "five.tap"}},
        {"slide off to other", {1, 2, -1}, false, {"five.press", "five.release"}},
        {"slide to background", {1, 255, -1}, false, {"five.press", "five.release"}},
        {"unresolved tag first", {0, 1, -1}, false, {"five.press", "five.release", "five.tap"}},
        {"drag suppresses tap", {1, 1, 1, -1}, true, {"five.press", "five.release"}},
        {"press elsewhere first", {2, 1, -1}, false, {"seven.press", "seven.release"}},
    };
    for (const Case& c : cases) {
        // The records of the previous case are gone by now. The reset frees their slots, so that
        // five gets tag 1 and seven tag 2 again.
        Touch_Reset();
        g_events.clear();
        Named five, seven;
        InitTag(five, "five");
        InitTag(seven, "seven");
        TouchTag_Register(&five.tag);  // tag 1
        TouchTag_Register(&seven.tag); // tag 2
        bool first = true;
        for (int t : c.tags) {
            FrameOver(t, {&five, &seven});
            // The first update has already sent the press, so only the tap at the lift is left to
            // drop.
            if (first && c.suppressAfterFirst) Touch_SuppressTaps();
            first = false;
        }
        EXPECT_EQ(g_events, c.events) << c.name;
    }
}

TEST_F(TouchTest, SamplesOncePerFrameAndTracksDeltas) {
    Named n;
    InitTag(n, "n");
    FrameAt(20, 50, {&n});
    EXPECT_EQ(Touch_X(), 20);
    EXPECT_EQ(Touch_Y(), 50);
    EXPECT_EQ(Touch_DeltaX(), 0);
    FrameAt(30, 45, {&n});
    // 30 - 20 = 10 across and 45 - 50 = -5 down. The first touch above has no earlier point and
    // gives 0.
    EXPECT_EQ(Touch_DeltaX(), 10);
    EXPECT_EQ(Touch_DeltaY(), -5);
    // Same frame: the registers are not read again.
    Finger(-1, -1);
    Touch_Sample();
    EXPECT_EQ(Touch_CurrentTag(), 1);
    FrameAt(-1, -1, {&n});
    EXPECT_EQ(Touch_CurrentTag(), 0);
    EXPECT_EQ(Touch_DeltaX(), 0);
    EXPECT_EQ(Touch_State()->releaseTag, 1);
}

TEST_F(TouchTest, PressedInsideFollowsTheFingerAndUnregisterReleasesOnce) {
    Named n;
    InitTag(n, "n");
    TouchTag_Register(&n.tag);
    FrameOver(1, {&n});
    EXPECT_TRUE(TouchTag_IsPressedInside(&n.tag));
    FrameOver(255, {&n});
    EXPECT_TRUE(TouchTag_IsPressed(&n.tag));
    EXPECT_FALSE(TouchTag_IsPressedInside(&n.tag));
    EXPECT_FALSE(TouchTag_IsInside(&n.tag));
    // The finger is still down, so the first call sends the release, without a tap, and the second
    // has nothing left to send.
    TouchTag_Unregister(&n.tag);
    TouchTag_Unregister(&n.tag);
    EXPECT_EQ(g_events, (std::vector<std::string>{"n.press", "n.release"}));
}

} // namespace
