#include "StatusState.h"

#include <cstring>
#include <mutex>

#include "StatusLocks.h"

namespace {

template <size_t N> void SetText(char (&dest)[N], const char* text) {
    std::strncpy(dest, text, N - 1);
    dest[N - 1] = '\0';
}

} // namespace

void StatusState_MarkUpdated(DisplayState* state) {
    __atomic_store_n(&state->updated, 1, __ATOMIC_RELEASE);
}

int StatusState_IsUpdated(const DisplayState* state) {
    return __atomic_load_n(&state->updated, __ATOMIC_ACQUIRE);
}

void StatusState_Reset() {
    std::lock_guard<std::mutex> hold(stateLock);
    DisplayState& s = liveState;

    SetText(s.pendingKey, "0");
    s.batteryPercent = 0;
    s.batteryCharging = 0;
    SetText(s.dateTime, "");
    s.splashImage = 1;
    s.suspended = 0;
    s.screenSaverMode = 1;
    s.saverDelaySeconds = 120;
    s.saverStepSeconds = 300;
    s.batteryLowPercent = 20;
    s.infoScreenShown = 0;
    s.infoScreenIcon = 0;
    SetText(s.infoScreenLines[0], "");
    s.posIcon = 0;
    SetText(s.positionMode, "0");
    s.posSigmaHorizontal = 0;
    s.posSigmaVertical = 0;
    s.posSatellites = 0;
    s.gnssIcon = 0;
    s.satCountGps = 0;
    s.satCountGlonass = 0;
    s.satCountBeidou = 0;
    s.satCountGalileo = 0;
    s.dopHorizontal = 0;
    s.dopPosition = 0;
    s.dopVertical = 0;
    s.elevationMask = 0;
    s.lbandIcon = 0;
    SetText(s.lbandBeams[0].name, "0");
    s.lbandBeams[0].signal = 0;
    SetText(s.lbandMode, "");
    SetText(s.lbandServiceStatus, "0");
    s.mskIcon = 0;
    s.mskStation = 0;
    s.mskSignal = 0;
    SetText(s.mskMode, "");
    s.mskFrequencyKhz = 0;
    s.uhfIcon = 0;
    s.uhfSignalDbm = 0;
    SetText(s.uhfMode, "0");
    SetText(s.uhfCompatName, "");
    s.uhfBaud = 0;
    SetText(s.uhfFec, "0");
    s.uhfFrequencyMhz = 0;
    s.uhfCompatIndex = 0;
    s.uhfCompatCount = 0;
    SetText(s.uhfCompatTable[0], "");
    s.uhfChannelCount = 0;
    SetText(s.uhfChannelTable[0], "");
    s.gsmIcon = 0;
    s.gsmSignalDbm = 0;
    SetText(s.gsmConfig2, "");
    SetText(s.gsmConfig3, "");
    // Every port, not only the first: the ports are separate settings.
    for (PortEntry& port : s.portTable) {
        for (int i = 0; i < kPortSettingsUsed; ++i)
            port.settings[i][0] = '\0';
    }
    SetText(s.ethernetAddress, "000.000.000.000:0000");
    SetText(s.dhcpServer, "0");
    SetText(s.netmask, "");
    SetText(s.gateway, "");
    SetText(s.defaultEthernet[0], "");
    s.logIcon = 0;
    SetText(s.wifiStatus, "");
    SetText(s.antennaStatus, "");
    SetText(s.logStatus, "0");
    s.dataLog[0] = 0;
    s.brightness = 50;
    SetText(s.gnssModel, "0");
    SetText(s.gnssDetail2, "0");
    SetText(s.gnssDetail3, "");
    SetText(s.correctionInfo, "");
    s.correctionFormatIndex = 0;
    s.mountPointCount = 1;
    SetText(s.mountPoints[0], "[NO DATA]");
    s.ntripMountPointIndex = 0;
    SetText(s.ntripAddress, "0");
    SetText(s.ntripPortText, "0");
    s.dhcpEnabled = 0;
    s.ethernetFlag = 0;
    SetText(s.correctionSource, "0");
    s.lbandManualFrequency = 0;
    s.lbandManualBaud = 0;
    SetText(s.ppsConfig, "0");
    s.headingIcon = 0;
    s.heading = 0;
    s.headingAccuracy = 0;
    s.headingOffset = 0;
    s.systemIcon = 0;
    s.latitude = 0;
    s.longitude = 0;
    s.heightMsl = 0;
    SetText(s.positionFormat, "0");
    SetText(s.posSolutionText, "0");
    SetText(s.systemStatus, "0");
    SetText(s.systemInfo, "0");
    s.cpuLoad = 0;
    SetText(s.ethernetStatus, "");
    SetText(s.gsmStatus, "0");
    s.gsmSignalBars = 0;
    SetText(s.gsmSignalText, "0");
    SetText(s.gsmConfig1, "0");
    SetText(s.gsmDetails[0], "0");
    SetText(s.mskStatus, "0");
    SetText(s.mskDetails[0], "0");
    SetText(s.uhfStatus, "0");
    SetText(s.uhfDetails[0], "0");
    SetText(s.lbandSubscription[0], "0");
    s.insOffsets[0] = 0;
    s.insRoll = 0;
    s.insPitch = 0;
    s.insAzimuth = 0;
    s.insIcon = 0;
    s.insSpanFlag = 0;
    s.headingOffsetFlag = 0;
    s.uhfPresent = 0;
    SetText(s.rtkText1, "0");
    SetText(s.rtkText2, "0");
    s.rtkBasePosition[0] = 0;
    s.rtkRoverValue = 0;
    s.rtkMode = 0;
    s.maxOutputRate = 0;

    StatusState_MarkUpdated(&s);
}
