/*
 * Checks which client may end a co-processor animation. Each start records the client pointer it
 * is given, and a stop sends its command only when it names that client or null. The results are
 * read from the chip's log, as is the vertex format word a spinner start may need.
 */
#include "Animation.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "DlWords.h"

namespace {

class AnimationTest : public ChipFixture {};

TEST_F(AnimationTest, OnlyTheOwnerOrAnAnonymousStopEndsTheAnimation) {
    int spinnerClient = 0, otherClient = 0;
    Animation_Spinner(&spinnerClient, 160, 120, 0, 0);
    EXPECT_EQ(Animation_Owner(), &spinnerClient);
    Animation_Stop(&otherClient);
    EXPECT_TRUE(Commands(CMD_STOP).empty());
    Animation_Stop(&spinnerClient);
    EXPECT_EQ(Commands(CMD_STOP).size(), 1u);
    EXPECT_EQ(Animation_Owner(), nullptr);

    Animation_Screensaver(&otherClient);
    Animation_Stop(nullptr);
    EXPECT_EQ(Commands(CMD_STOP).size(), 2u);
    EXPECT_EQ(Animation_Owner(), nullptr);
}

TEST_F(AnimationTest, LastStarterOwns) {
    int a = 0, b = 0;
    Animation_Spinner(&a, 10, 10, 0, 0);
    // Positions and sizes are packed with y in the upper half: 0x00200010 arrives as x 0x10, y
    // 0x20.
    Animation_Sketch(&b, 0x00200010, 0x00400080, 0x1000, 1);
    Animation_Stop(&a);
    EXPECT_TRUE(Commands(CMD_STOP).empty());
    auto sketches = Commands(CMD_SKETCH);
    ASSERT_EQ(sketches.size(), 1u);
    EXPECT_EQ(sketches[0]->args, (std::vector<int64_t>{0x10, 0x20, 0x80, 0x40, 0x1000, 1}));
    Animation_Stop(&b);
}

TEST_F(AnimationTest, SpinnerSetsVertexFormatFourOnlyWhenNeeded) {
    int owner = 0;
    Animation_Spinner(&owner, 160, 120, 0, 0);
    // Format 4 is the start state, so no word is due.
    EXPECT_TRUE(DlSent().empty());
    Dl_VertexFormat(2);
    Clear();
    Animation_Spinner(&owner, 160, 120, 0, 0);
    EXPECT_EQ(DlSent(), (std::vector<uint32_t>{dl::VertexFormat(4)}));
    EXPECT_EQ(Dl_Current()->vertexFormat, 4u);
    Animation_Stop(&owner);
}

} // namespace
