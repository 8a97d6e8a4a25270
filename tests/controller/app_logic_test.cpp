// The per-frame application logic: link start and retry, the first lines
// sent, the backlight frame, frames with and without new status, the
// connection made again after the service went away, and what each loop
// mode sends for a key and for the screen saver.

#include <algorithm>

#include "ChipRegisters.h"
#include "CoCmd.h"
#include "ControllerFixture.h"

namespace {

constexpr uint32_t kPwmDuty = 0x3020D4;

class AppLogicTest : public ControllerFixture {
  protected:
    uint32_t Duty() { return rig->chip.Register(kPwmDuty) & 0xFF; }
};

class NoServiceTest : public AppLogicTest {
  protected:
    NoServiceTest() { listening = false; }
};

TEST_F(NoServiceTest, EachFrameRetriesAndOnlyAppliesTheVisibility) {
    rig->chip.SetRegister(kPwmDuty, 7);
    testing::internal::CaptureStdout();
    Frame(); // the first frame also loads the bitmaps
    for (int i = 0; i < 3; ++i)
        Frame();
    std::string output = testing::internal::GetCapturedStdout();
    // The first failure as it is, each message on its own line; the
    // failures of the next frames are counted, not printed.
    const std::string once = "\nConnection Failed \nstart_net_code failed!\n";
    EXPECT_EQ(output.substr(0, once.size()), once);
    // (after it, the first frame's bitmap lines)
    EXPECT_EQ(output.find("Connection Failed", once.size()), std::string::npos) << output;
    EXPECT_EQ(output.find("start_net_code", once.size()), std::string::npos) << output;
    EXPECT_EQ(Duty(), 7u); // the backlight is not written before the link is up
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{kSlotPositionStatusPage, kSlotStatusBarPage}));

    // Once the service listens, the next frame connects and says how often
    // each frame before it failed.
    server->Listen();
    testing::internal::CaptureStdout();
    Frame();
    output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(server->Accept());
    EXPECT_EQ(Sent(), "@current_screen,0\n@appversion,v0.00#u\n");
    EXPECT_NE(output.find("\"Connection Failed\" repeated 3 more times in "), std::string::npos)
        << output;
    EXPECT_NE(output.find("\"start_net_code failed!\" repeated 3 more times in "),
              std::string::npos)
        << output;
}

TEST_F(AppLogicTest, BacklightTakesTheLowByteEveryFrame) {
    FrameLoop_SetMode(kFrameEveryFrame);
    Connect();
    Status("@brightness,300\n");
    EXPECT_EQ(Duty(), 44u);
    // A frame without new status writes it again.
    rig->chip.SetRegister(kPwmDuty, 0);
    Frame();
    EXPECT_EQ(Duty(), 44u);
}

TEST_F(AppLogicTest, EconomyWritesTheBacklightOnlyWhenTheDutyChangesOrAfterAReset) {
    Connect();
    Status("@brightness,300\n");
    EXPECT_EQ(Duty(), 44u) << "the first frame with the link up writes it";
    rig->chip.SetRegister(kPwmDuty, 0);
    Frame();
    Status("@brightness,44\n@cpu,3\n");
    EXPECT_EQ(Duty(), 0u) << "the same duty is not written again";
    Status("@brightness,50\n");
    EXPECT_EQ(Duty(), 50u);
    rig->chip.SetRegister(kPwmDuty, 0);
    testing::internal::CaptureStdout();
    Hal_ResetCoprocessor(&hal);
    testing::internal::GetCapturedStdout();
    Frame();
    EXPECT_EQ(Duty(), 50u) << "written again after a co-processor reset";
}

// The texts of the last frame the chip received.
std::vector<std::string> LastTexts(const ChipModel& chip) {
    std::vector<std::string> out;
    if (chip.Frames().empty()) return out;
    for (const CoLogEntry* e : chip.Frames().back().Commands(CMD_TEXT))
        out.push_back(e->text);
    return out;
}

class KeyLatencyTest : public AppLogicTest, public ::testing::WithParamInterface<FrameMode> {};

// Both loops put a key's effect on the chip in the frame of the turn that
// took the key: the economy loop does not make a key wait.
TEST_P(KeyLatencyTest, TheKeysFrameIsSentInTheTurnThatTookIt) {
    FrameLoop_SetMode(GetParam());
    Connect();
    Status("@rtkmode,1\n@uhfpresent,1\n@screen_splash,0\n@gnssstat,FIXED\n");
    for (int i = 0; i < 5; ++i)
        Frame();
    const std::vector<std::string> before = LastTexts(rig->chip);
    const uint32_t turn = FrameLoop_FrameCounter();
    EXPECT_EQ(turn, 7u);
    Keys("r");
    EXPECT_EQ(navigation.statusIndex, 3);
    EXPECT_EQ(FrameLoop_FrameCounter(), turn + 1);
    EXPECT_TRUE(FrameLoop_LastFrameSent());
    EXPECT_NE(LastTexts(rig->chip), before) << "the new page is on the chip";
}

INSTANTIATE_TEST_SUITE_P(BothModes, KeyLatencyTest,
                         ::testing::Values(kFrameEconomy, kFrameEveryFrame),
                         [](const ::testing::TestParamInfo<FrameMode>& info) {
                             return std::string(info.param == kFrameEconomy ? "Economy"
                                                                            : "EveryFrame");
                         });

class SaverStartTest : public AppLogicTest, public ::testing::WithParamInterface<FrameMode> {};

// The saver page is switched on by the one-second timer, after the pages'
// update: its first frame still shows its date, and no status bar.
TEST_P(SaverStartTest, TheFirstSaverFrameShowsTheDateWithoutTheBar) {
    FrameLoop_SetMode(GetParam());
    Connect();
    Status("@screen_splash,0\n@screen_saver,1,2,2,20\n@battery,35,0\n"
           "@date_time,21:05:00 03/11/2030\n");
    Keys("x");
    ASSERT_EQ(navigation.saverPhase, -1);
    const std::vector<std::string> page = LastTexts(rig->chip);
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(page.end() - 2, page.end())),
              (std::vector<std::string>{"35%", "21:05"}))
        << "the bar over the status page";
    int seconds = 0;
    while (navigation.saverPhase < 0 && seconds < 5) {
        Frame(1000);
        ++seconds;
    }
    ASSERT_EQ(navigation.saverPhase, 0);
    EXPECT_TRUE(FrameLoop_LastFrameSent());
    EXPECT_EQ(LastTexts(rig->chip), (std::vector<std::string>{"03/11/2030"}));
    // The next step moves the page up, drawn at once as well.
    Frame(1000);
    Frame(1000);
    ASSERT_EQ(navigation.saverPhase, 1);
    EXPECT_EQ(LastTexts(rig->chip), (std::vector<std::string>{"03/11/2030"}));
}

INSTANTIATE_TEST_SUITE_P(BothModes, SaverStartTest,
                         ::testing::Values(kFrameEconomy, kFrameEveryFrame),
                         [](const ::testing::TestParamInfo<FrameMode>& info) {
                             return std::string(info.param == kFrameEconomy ? "Economy"
                                                                            : "EveryFrame");
                         });

TEST_F(AppLogicTest, KeysAndRefreshOnlyInFramesWithNewStatus) {
    Connect();
    Status("@rtkmode,1\n@uhfpresent,1\n@gnssstat,FLOAT\n");
    // A key stored in the frame copy without a new snapshot is not handled.
    frameState.pendingKey[0] = 'r';
    Frame();
    EXPECT_EQ(navigation.statusIndex, 0);
    Page* position = PageAt(kSlotPositionStatusPage);
    const std::string modeBefore = Page_Text(position, 1);
    Status("@gnssstat,FIXED\n");
    EXPECT_NE(std::string(Page_Text(position, 1)), modeBefore);
}

TEST_F(AppLogicTest, LostServiceIsConnectedAgainAndToldScreenAndVersion) {
    Connect();
    Status("@rtkmode,1\n@uhfpresent,1\n@cpu,42\n");
    Keys("r");
    ASSERT_EQ(navigation.statusIndex, 3);
    Sent();

    server->CloseClient();
    // The display notices, then connects again on a later frame.
    testing::internal::CaptureStdout();
    const bool reconnected = linktest::WaitFor([&] {
        Frame();
        return server->Accept(1);
    });
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reconnected);
    EXPECT_EQ(Sent(), "@current_screen,3\n@appversion,v0.00#u\n");
    EXPECT_NE(output.find("Status link lost, connecting again\n"), std::string::npos);
    // Nothing of the old connection survives as if current.
    Frame();
    EXPECT_EQ(frameState.cpuLoad, 0);

    // Keys work again.
    Status("@rtkmode,1\n@uhfpresent,1\n");
    Keys("l");
    EXPECT_EQ(navigation.statusIndex, 0);
    EXPECT_EQ(Sent(), "@current_screen,0\n");
}

TEST_F(AppLogicTest, WhileTheServiceIsDownThePagesKeepTheLastValues) {
    Connect();
    Status("@rtkmode,1\n@uhfpresent,1\n@cpu,42\n");
    Keys("r");
    Status("@info_screen,1,0,Mast,check,due,,,,\n");
    const std::vector<int> shown = ActiveSlots();
    ASSERT_NE(std::find(shown.begin(), shown.end(), kSlotInfoPage), shown.end());
    const std::string uhfMode = Page_Text(PageAt(kSlotUhfStatusPage), 1);
    Sent();

    server->StopListening();
    server->CloseClient();
    testing::internal::CaptureStdout();
    // Frames run on while every attempt is refused.
    const bool refused = linktest::WaitFor([&] {
        Frame();
        return statusLink.socketFd < 0;
    });
    for (int i = 0; i < 3; ++i)
        Frame();
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(refused);
    EXPECT_NE(output.find("Connection Failed"), std::string::npos);
    EXPECT_EQ(frameState.cpuLoad, 42);
    EXPECT_EQ(frameState.uhfPresent, 1);
    EXPECT_EQ(ActiveSlots(), shown);
    EXPECT_EQ(std::string(Page_Text(PageAt(kSlotUhfStatusPage), 1)), uhfMode);

    // The service is back: the next frame connects.  (The new service's
    // start values close the information page, which sends the screen again.)
    server->Listen();
    Frame();
    ASSERT_TRUE(server->Accept());
    EXPECT_EQ(Sent().rfind("@current_screen,3\n@appversion,v0.00#u\n", 0), 0u);
}

} // namespace
