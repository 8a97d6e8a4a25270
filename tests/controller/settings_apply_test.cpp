// The program's settings reach the parts that use them: the link connects
// to the service named, the bus opens the lines given, the pages are read
// from the folder set, the start-up reads the touch patch named, the frame
// loop runs in the mode chosen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "App.h"
#include "BusPins.h"
#include "ControllerSettings.h"
#include "FrameLoop.h"
#include "Platform.h"
#include "ResourceStream.h"
#include "SimWire.h"
#include "StatusLink.h"
#include "TouchPatch.h"

namespace {

void BackToBuiltIn() {
    DisplayController_Apply(ControllerSettings_Defaults());
    Bus_ResetForTest();
    SimWire_Reset();
}

TEST(SettingsApply, EachValueLandsWhereItIsUsed) {
    char folder[] = "/tmp/settings-apply-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ControllerSettings s = ControllerSettings_Defaults();
    std::string why;
    for (auto [key, value] : {std::pair{kSettingServiceAddress, "10.20.30.40"},
                              {kSettingServicePort, "6123"},
                              {kSettingBitmaps, folder},
                              {kSettingGpioSck, "40"},
                              {kSettingGpioMosi, "41"},
                              {kSettingGpioMiso, "42"},
                              {kSettingGpioCsN, "43"},
                              {kSettingGpioPdN, "44"},
                              {kSettingTouchPatch, "/opt/panel/tp.bin"},
                              {kSettingFrameMode, "every-frame"}})
        ASSERT_TRUE(ControllerSettings_Set(&s, key, value, "test", &why)) << why;
    SimWire_Reset();
    Bus_ResetForTest();
    DisplayController_Apply(s);
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::DisplayController);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using pins: SCK 40, MISO 42, MOSI 41, CS 43, PD 44, INT 30\n");
    for (int gpio = 40; gpio <= 44; ++gpio)
        EXPECT_TRUE(SimWire_IsExported(gpio)) << gpio;
    EXPECT_FALSE(SimWire_IsExported(kGpioSck));
    MCU_Exit();
    EXPECT_STREQ(StatusLink_Address(), "10.20.30.40");
    EXPECT_EQ(StatusLink_Port(), 6123);
    EXPECT_STREQ(Resource_Folder(), folder);
    EXPECT_STREQ(TouchPatch_Path(), "/opt/panel/tp.bin");
    EXPECT_EQ(FrameLoop_Mode(), kFrameEveryFrame);

    BackToBuiltIn();
    EXPECT_STREQ(StatusLink_Address(), "127.0.0.1");
    EXPECT_EQ(StatusLink_Port(), kStatusServicePort);
    EXPECT_STREQ(Resource_Folder(), "");
    EXPECT_STREQ(TouchPatch_Path(), "touch_patch.bin");
    EXPECT_EQ(FrameLoop_Mode(), kFrameEconomy);
    rmdir(folder);
}

} // namespace
