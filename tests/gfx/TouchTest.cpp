#include <string>
#include <vector>

#include "ChipFixture.h"

namespace {

constexpr uint32_t REG_TOUCH_TAG_XY = 0x302128;
constexpr uint32_t REG_TOUCH_TAG = 0x30212C;

std::vector<std::string> g_events;

struct Named {
  TouchTag tag;
  const char *name;
};

void Log(void *owner, const char *what) {
  g_events.push_back(std::string(static_cast<Named *>(owner)->name) + "." + what);
}

class TouchTest : public ChipFixture {
 protected:
  void SetUp() override {
    ChipFixture::SetUp();
    g_events.clear();
    frame = 0;
  }

  void InitTag(Named &n, const char *name) {
    TouchTag_Init(&n.tag, &n);
    n.name = name;
    n.tag.onPress = [](void *o) { Log(o, "press"); };
    n.tag.onRelease = [](void *o) { Log(o, "release"); };
    n.tag.onTap = [](void *o) { Log(o, "tap"); };
  }

  // One frame with the finger at (x, y) over `tag` (tag < 0: no finger),
  // then the update of the given records.
  void Frame(int x, int y, int tag, std::initializer_list<Named *> records) {
    Gfx_SetFrameCounter(++frame);
    if (tag < 0) {
      chip->SetRegister(REG_TOUCH_TAG_XY, 0x80008000u);
      chip->SetRegister(REG_TOUCH_TAG, 0);
    } else {
      chip->SetRegister(REG_TOUCH_TAG_XY, static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y));
      chip->SetRegister(REG_TOUCH_TAG, static_cast<uint32_t>(tag));
    }
    for (Named *n : records) TouchTag_Update(&n->tag);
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
  TouchTag_Register(&b.tag);  // re-registering moves it to the lowest free slot
  EXPECT_EQ(b.tag.tagIndex, 2);
}

TEST_F(TouchTest, FullTableLeavesExtraRecordsUntagged) {
  std::vector<Named> many(255);
  for (auto &n : many) {
    InitTag(n, "n");
    TouchTag_Register(&n.tag);
  }
  EXPECT_EQ(many[253].tag.tagIndex, 254);
  EXPECT_EQ(many[254].tag.tagIndex, 0);
  EXPECT_EQ(TouchTag_Value(&many[254].tag), 255);
  Frame(5, 5, 3, {&many[254]});
  EXPECT_EQ(many[254].tag.tagIndex, 0);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(TouchTest, EventSequencesOfPressesAndLifts) {
  struct Step {
    int tag;  // -1: finger up
  };
  struct Case {
    const char *name;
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
  for (const Case &c : cases) {
    Touch_Reset();
    g_events.clear();
    Named five, seven;
    InitTag(five, "five");
    InitTag(seven, "seven");
    TouchTag_Register(&five.tag);   // tag 1
    TouchTag_Register(&seven.tag);  // tag 2
    bool first = true;
    for (int t : c.tags) {
      Frame(100, 50, t, {&five, &seven});
      if (first && c.suppressAfterFirst) Touch_SuppressTaps();
      first = false;
    }
    EXPECT_EQ(g_events, c.events) << c.name;
  }
}

TEST_F(TouchTest, SamplesOncePerFrameAndTracksDeltas) {
  Named n;
  InitTag(n, "n");
  Frame(100, 50, 1, {&n});
  EXPECT_EQ(Touch_X(), 100);
  EXPECT_EQ(Touch_Y(), 50);
  EXPECT_EQ(Touch_DeltaX(), 0);
  Frame(110, 45, 1, {&n});
  EXPECT_EQ(Touch_DeltaX(), 10);
  EXPECT_EQ(Touch_DeltaY(), -5);
  // Same frame: the registers are not read again.
  chip->SetRegister(REG_TOUCH_TAG_XY, 0x80008000u);
  Touch_Sample();
  EXPECT_EQ(Touch_CurrentTag(), 1);
  Frame(0, 0, -1, {&n});
  EXPECT_EQ(Touch_CurrentTag(), 0);
  EXPECT_EQ(Touch_DeltaX(), 0);
  EXPECT_EQ(Touch_State()->releaseTag, 1);
}

TEST_F(TouchTest, PressedInsideFollowsTheFingerAndUnregisterReleasesOnce) {
  Named n;
  InitTag(n, "n");
  TouchTag_Register(&n.tag);
  Frame(10, 10, 1, {&n});
  EXPECT_TRUE(TouchTag_IsPressedInside(&n.tag));
  Frame(10, 10, 255, {&n});
  EXPECT_TRUE(TouchTag_IsPressed(&n.tag));
  EXPECT_FALSE(TouchTag_IsPressedInside(&n.tag));
  EXPECT_FALSE(TouchTag_IsInside(&n.tag));
  TouchTag_Unregister(&n.tag);
  TouchTag_Unregister(&n.tag);
  EXPECT_EQ(g_events, (std::vector<std::string>{"n.press", "n.release"}));
}

}  // namespace
