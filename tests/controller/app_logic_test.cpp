// The per-frame application logic: link start and retry, the first lines
// sent, the backlight frame, frames with and without new status, and the
// connection made again after the service went away.

#include <algorithm>

#include "ChipRegisters.h"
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
    Connect();
    Status("@brightness,300\n");
    EXPECT_EQ(Duty(), 44u);
    // A frame without new status writes it again.
    rig->chip.SetRegister(kPwmDuty, 0);
    Frame();
    EXPECT_EQ(Duty(), 44u);
}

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
