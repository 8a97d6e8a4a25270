// Steady frames of the application allocate nothing: frames with new status
// on every page (status, configuration, screen saver, information page) and
// frames without, once a page's bitmaps are loaded, in both loop modes.
// Counted on the UI thread only.

#include "ControllerFixture.h"
#include "ThreadAllocationCounter.h"

namespace {

class SteadyFrames : public ControllerFixture, public ::testing::WithParamInterface<FrameMode> {
  protected:
    SteadyFrames() { rendering = true; }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the sanitizers' allocator cannot be counted"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST_P(SteadyFrames, AllocateNothingOnAnyPage) {
    SKIP_UNDER_SANITIZERS();
    FrameLoop_SetMode(GetParam());
    rig->chip.Options().logFrames = false; // the model's own log would count
    Connect();
    Status("@rtkmode,1\n@uhfpresent,1\n@span,0,0,0,0,0,0,0,0,0,0,0,0,1\n@headingoffset,0,1\n@"
           "screen_splash,0\n");
    Frame();
    // Every status page, then a configuration page in edit mode.
    for (int entry = 0; entry < kMenuEntryCount; ++entry) {
        Status("@pos,51.5,-1.25,80.5,RTK FIXED,0.012,0.020,14\n@battery,55,0\n@date_time,12:00:01 "
               "01/02/2026\n");
        Frame();
        Status("@pos,51.6,-1.26,80.4,RTK FIXED,0.013,0.021,15\n");
        Deliver("@pos,51.7,-1.27,80.3,RTK FLOAT,0.014,0.022,16\n@battery,54,0\n");
        AllocationCounter_Begin();
        Frame(); // with new status
        Frame(); // without
        const long counted = AllocationCounter_End();
        EXPECT_EQ(counted, 0) << "menu entry " << entry;
        Keys("r");
    }
    // Every configuration page.
    Keys("h");
    for (int entry = 0; entry < kMenuEntryCount; ++entry) {
        Keys("o");
        Deliver("@battery,53,0\n");
        AllocationCounter_Begin();
        Frame();
        Frame();
        EXPECT_EQ(AllocationCounter_End(), 0) << "configuration of menu entry " << entry;
        Keys(navigation.configIndex >= 0 ? "br" : "r");
    }
    // The information page and the screen saver.
    Status("@info_screen,1,1,Notice,Line two,,,,,\n"); // first showing loads its icon
    Deliver("@battery,51,0\n");
    AllocationCounter_Begin();
    Frame();
    Frame();
    EXPECT_EQ(AllocationCounter_End(), 0) << "information page";
    Status("@info_screen,0,1,Notice,,,,,,\n@screen_saver,1,2,2,20\n");
    Keys("x");
    Seconds(3);
    ASSERT_GE(navigation.saverPhase, 0);
    Status("@battery,52,0\n"); // first showing loads its icons
    Deliver("@battery,50,0\n");
    AllocationCounter_Begin();
    Frame();
    Frame();
    EXPECT_EQ(AllocationCounter_End(), 0) << "screen saver";
    Keys("x");

    Keys("h");
    Keys("ro");
    Keys("o");
    Deliver("@input,u\n");
    AllocationCounter_Begin();
    Frame(); // an editor step and the page refresh
    EXPECT_EQ(AllocationCounter_End(), 0) << "heading configuration in edit mode";
    Deliver("@input,o\n");
    AllocationCounter_Begin();
    Frame(); // the commit
    EXPECT_EQ(AllocationCounter_End(), 0) << "heading commit";
}

class SteadyFramesWithoutService : public SteadyFrames {
  protected:
    SteadyFramesWithoutService() { listening = false; }
};

// Frames that retry the link, with the failures counted and summed up.
TEST_F(SteadyFramesWithoutService, RetriesAndTheirSummariesAllocateNothing) {
    SKIP_UNDER_SANITIZERS();
    rig->chip.Options().logFrames = false;
    testing::internal::CaptureStdout();
    Frame(); // the first failures are printed; the bitmaps load
    AllocationCounter_Begin();
    for (int i = 0; i < 50; ++i)
        Frame(500); // 25 s, with the first summary at 10 s
    const long counted = AllocationCounter_End();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(counted, 0);
    EXPECT_NE(out.find("\"Connection Failed\" repeated 20 more times in 10.0 s"), std::string::npos)
        << out;
}
INSTANTIATE_TEST_SUITE_P(BothModes, SteadyFrames,
                         ::testing::Values(kFrameEconomy, kFrameEveryFrame),
                         [](const ::testing::TestParamInfo<FrameMode>& info) {
                             return std::string(info.param == kFrameEconomy ? "Economy"
                                                                            : "EveryFrame");
                         });

} // namespace
