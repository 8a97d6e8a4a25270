// Start values after connecting, and what the reset leaves alone.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "StatusTestSupport.h"

namespace {

using StatusStateReset = LiveStateTest;

// Checks which bytes of liveState StatusState_Reset writes and which it keeps. The fixture has
// already zeroed and reset the record, so this first test only reads it; the later ones dirty it
// with dispatched messages, direct writes or a byte fill, reset again and compare. The byte-level
// test takes its expectations from kStatusStartValues and so follows a changed table, while the
// tests with named members have to be edited by hand.
TEST_F(StatusStateReset, UiSeesTheStartValuesRightAfterConnecting) {
    const DisplayState& s = liveState;
    EXPECT_EQ(s.updated, 1);
    EXPECT_STREQ(s.pendingKey, ""); // no key: a reconnect is no key press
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
    // These texts start as the one-character text "0", not as an empty string, so code that asks
    // whether a value has arrived yet cannot simply test for an empty text.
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
    // With 0x5A in every byte, none of the members checked below holds its start value by chance,
    // so one that the reset skips shows up.
    std::memset(&liveState, 0x5A, sizeof(liveState));
    // Cuts three of the texts to five characters, so that a comparison after a skipped write ends
    // inside the array instead of running on through the fill.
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

// For the arrays used here the reset covers entry 0 alone. Old contents stay in the later entries,
// so a reader cannot take them as cleared after a reconnect.
TEST_F(StatusStateReset, KeepsArrayEntriesBeyondTheFirst) {
    Dispatch("@info_screen,1,1,one,two,three\n");
    Dispatch("@default_ethernet,A,B,C\n");
    Dispatch("@span,1,2,3,4,5,6,7,8,9,10,11,12,1\n");
    std::strcpy(liveState.mountPoints[1], "KEPT");
    StatusState_Reset();
    EXPECT_STREQ(liveState.infoScreenLines[0], "");
    EXPECT_STREQ(liveState.infoScreenLines[1], "two");
    EXPECT_STREQ(liveState.defaultEthernet[0], "");
    // @default_ethernet stores its third field in entry 1, hence "C" and not "B".
    EXPECT_STREQ(liveState.defaultEthernet[1], "C");
    EXPECT_FLOAT_EQ(liveState.insOffsets[0], 0.0f);
    EXPECT_FLOAT_EQ(liveState.insOffsets[11], 12.0f);
    EXPECT_STREQ(liveState.mountPoints[1], "KEPT");
}

// The reset writes the start-value rows (text fields are zero-padded to their
// capacity), settings 1..9 of the ports and the changed mark; every other
// byte of the record keeps what it held.
TEST_F(StatusStateReset, WritesOnlyItsRowsThePortSettingsAndTheMark) {
    std::vector<bool> written(sizeof(DisplayState), false);
    // ASSERT inside a lambda returns only from the lambda: a range that leaves the record is
    // reported and not marked, and the test itself goes on.
    auto mark = [&](size_t offset, size_t size) {
        ASSERT_LE(offset + size, sizeof(DisplayState));
        for (size_t i = 0; i < size; ++i)
            written[offset + i] = true;
    };
    size_t previousEnd = 0;
    for (size_t r = 0; r < kStatusStartValueCount; ++r) {
        const StatusStartValue& row = kStatusStartValues[r];
        EXPECT_GE(row.offset, previousEnd) << row.field << ": rows in record order, no overlap";
        previousEnd = row.offset + row.size;
        mark(row.offset, row.size);
    }
    mark(offsetof(DisplayState, updated), sizeof(int));
    for (int entry = 0; entry < kPortCount; ++entry) {
        // Just the first byte of each setting is marked: the reset ends the text there and leaves
        // the old characters behind it.
        for (int n = 1; n <= kPortSettingCount; ++n)
            mark(size_t(PortEntry_Setting(liveState.portTable[entry], n) -
                        reinterpret_cast<const char*>(&liveState)),
                 1);
    }

    std::memset(&liveState, 0x5A, sizeof(liveState));
    StatusState_Reset();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&liveState);
    size_t kept = 0;
    for (size_t i = 0; i < sizeof(DisplayState); ++i) {
        if (written[i]) continue;
        ++kept;
        ASSERT_EQ(bytes[i], 0x5A) << "byte " << i << " changed";
    }
    // Guards against a check that compares nothing: the kept bytes must outnumber those of all
    // mount point entries after the first.
    EXPECT_GT(kept, sizeof(liveState.mountPoints) - sizeof(liveState.mountPoints[0]));
}

TEST_F(StatusStateReset, ClearsSettingsOneToNineOfEveryPort) {
    for (PortEntry& port : liveState.portTable) {
        for (int n = 1; n <= kPortSettingCount; ++n)
            std::strcpy(PortEntry_Setting(port, n), "old");
    }
    StatusState_Reset();
    for (int entry = 0; entry < kPortCount; ++entry) {
        for (int n = 1; n <= kPortSettingCount; ++n)
            EXPECT_STREQ(PortEntry_Setting(liveState.portTable[entry], n), "") << entry << "/" << n;
    }
}

} // namespace
