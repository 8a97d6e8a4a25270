// Start values after connecting, and what the reset leaves alone.

#include <gtest/gtest.h>

#include <cstring>

#include "StatusTestSupport.h"

namespace {

using StatusStateReset = LiveStateTest;

TEST_F(StatusStateReset, UiSeesTheStartValuesRightAfterConnecting) {
    const DisplayState& s = liveState;
    EXPECT_EQ(s.updated, 1);
    EXPECT_STREQ(s.pendingKey, "0");
    EXPECT_EQ(s.brightness, 50);
    EXPECT_EQ(s.splashImage, 1);
    EXPECT_EQ(s.screenSaverMode, 1);
    EXPECT_EQ(s.saverDelaySeconds, 120);
    EXPECT_EQ(s.saverStepSeconds, 300);
    EXPECT_EQ(s.batteryLowPercent, 20);
    EXPECT_EQ(s.mountPointCount, 1);
    EXPECT_STREQ(s.mountPoints[0], "[NO DATA]");
    EXPECT_STREQ(s.ethernetAddress, "000.000.000.000:0000");
    EXPECT_EQ(s.uhfCompatCount, 0);
    EXPECT_EQ(s.uhfChannelCount, 0);
    for (const char* text : {s.positionMode,
                             s.lbandServiceStatus,
                             s.uhfMode,
                             s.uhfFec,
                             s.dhcpServer,
                             s.logStatus,
                             s.gnssModel,
                             s.gnssDetail2,
                             s.ntripAddress,
                             s.ntripPortText,
                             s.correctionSource,
                             s.ppsConfig,
                             s.positionFormat,
                             s.posSolutionText,
                             s.systemStatus,
                             s.systemInfo,
                             s.gsmStatus,
                             s.gsmSignalText,
                             s.gsmConfig1,
                             s.gsmDetails[0],
                             s.mskStatus,
                             s.mskDetails[0],
                             s.uhfStatus,
                             s.uhfDetails[0],
                             s.lbandSubscription[0],
                             s.rtkText1,
                             s.rtkText2,
                             s.lbandBeams[0].name}) {
        EXPECT_STREQ(text, "0");
    }
}

TEST_F(StatusStateReset, OverwritesEveryStartValueAgain) {
    std::memset(&liveState, 0x5A, sizeof(liveState));
    for (char* text : {liveState.dateTime, liveState.gsmConfig2, liveState.wifiStatus})
        text[5] = '\0';
    StatusState_Reset();
    const DisplayState& s = liveState;
    EXPECT_EQ(s.brightness, 50);
    EXPECT_EQ(s.cpuLoad, 0);
    EXPECT_EQ(s.satCountGalileo, 0);
    EXPECT_EQ(s.heightMsl, 0.0);
    EXPECT_EQ(s.insAzimuth, 0.0f);
    EXPECT_EQ(s.maxOutputRate, 0);
    EXPECT_STREQ(s.dateTime, "");
    EXPECT_STREQ(s.gsmConfig2, "");
    EXPECT_STREQ(s.wifiStatus, "");
    EXPECT_STREQ(s.rtkText2, "0");
    EXPECT_STREQ(s.mountPoints[0], "[NO DATA]");
    EXPECT_EQ(s.mountPointCount, 1);
}

TEST_F(StatusStateReset, KeepsArrayEntriesBeyondTheFirst) {
    Dispatch("@info_screen,1,1,one,two,three\n");
    Dispatch("@default_ethernet,A,B,C\n");
    Dispatch("@span,1,2,3,4,5,6,7,8,9,10,11,12,1\n");
    std::strcpy(liveState.mountPoints[1], "KEPT");
    StatusState_Reset();
    EXPECT_STREQ(liveState.infoScreenLines[0], "");
    EXPECT_STREQ(liveState.infoScreenLines[1], "two");
    EXPECT_STREQ(liveState.defaultEthernet[0], "");
    EXPECT_STREQ(liveState.defaultEthernet[1], "C");
    EXPECT_FLOAT_EQ(liveState.insOffsets[0], 0.0f);
    EXPECT_FLOAT_EQ(liveState.insOffsets[11], 12.0f);
    EXPECT_STREQ(liveState.mountPoints[1], "KEPT");
}

TEST_F(StatusStateReset, ClearsSettingsOneToNineOfEveryPort) {
    for (PortEntry& port : liveState.portTable) {
        for (auto& setting : port.settings)
            std::strcpy(setting, "old");
    }
    StatusState_Reset();
    for (int entry = 0; entry < kPortCount; ++entry) {
        for (int i = 0; i < kPortSettingCount; ++i) {
            EXPECT_STREQ(liveState.portTable[entry].settings[i], i < 9 ? "" : "old")
                << entry << "/" << i;
        }
    }
}

} // namespace
