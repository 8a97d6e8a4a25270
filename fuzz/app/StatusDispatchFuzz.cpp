// Feeds arbitrary text to the inbound dispatcher, one "\n"-ended line at a
// time, and checks after each input that every text of liveState is still
// terminated inside its array and the counts stay within their lists.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayState.h"
#include "ReferenceDataFiles.h"
#include "StatusMessage.h"
#include "StatusState.h"

namespace {

void CheckTerminated(const char* text, size_t size, const char* what, int index) {
    if (std::memchr(text, '\0', size) == nullptr) {
        std::fprintf(stderr, "unterminated text %s[%d]\n", what, index);
        std::abort();
    }
}

template <size_t N> void Check(const char (&text)[N], const char* what) {
    CheckTerminated(text, N, what, 0);
}

template <size_t M, size_t N> void Check(const char (&texts)[M][N], const char* what) {
    for (size_t i = 0; i < M; ++i)
        CheckTerminated(texts[i], N, what, static_cast<int>(i));
}

void CheckRange(int value, int low, int high, const char* what) {
    if (value < low || value > high) {
        std::fprintf(stderr, "%s out of range: %d\n", what, value);
        std::abort();
    }
}

// Every character array of the record.
void CheckRecord(const DisplayState& s) {
#define CHECK_TEXT(member) Check(s.member, #member)
    CHECK_TEXT(pendingKey);
    CHECK_TEXT(dateTime);
    CHECK_TEXT(infoScreenLines);
    CHECK_TEXT(positionMode);
    for (const LbandBeam& beam : s.lbandBeams)
        Check(beam.name, "lbandBeams.name");
    CHECK_TEXT(lbandMode);
    CHECK_TEXT(lbandServiceStatus);
    CHECK_TEXT(mskMode);
    CHECK_TEXT(uhfMode);
    CHECK_TEXT(uhfCompatName);
    CHECK_TEXT(uhfFec);
    CHECK_TEXT(uhfCompatTable);
    CHECK_TEXT(uhfChannelTable);
    CHECK_TEXT(gsmConfig2);
    CHECK_TEXT(gsmConfig3);
    for (const PortEntry& port : s.portTable)
        Check(port.settings, "portTable.settings");
    CHECK_TEXT(ethernetAddress);
    CHECK_TEXT(dhcpServer);
    CHECK_TEXT(netmask);
    CHECK_TEXT(gateway);
    CHECK_TEXT(defaultEthernet);
    CHECK_TEXT(wifiStatus);
    CHECK_TEXT(antennaStatus);
    CHECK_TEXT(logStatus);
    CHECK_TEXT(gnssModel);
    CHECK_TEXT(gnssDetail2);
    CHECK_TEXT(gnssDetail3);
    CHECK_TEXT(correctionInfo);
    CHECK_TEXT(mountPoints);
    CHECK_TEXT(ntripAddress);
    CHECK_TEXT(ntripPortText);
    CHECK_TEXT(correctionSource);
    CHECK_TEXT(ppsConfig);
    CHECK_TEXT(positionFormat);
    CHECK_TEXT(posSolutionText);
    CHECK_TEXT(systemStatus);
    CHECK_TEXT(systemInfo);
    CHECK_TEXT(ethernetStatus);
    CHECK_TEXT(gsmStatus);
    CHECK_TEXT(gsmSignalText);
    CHECK_TEXT(gsmConfig1);
    CHECK_TEXT(gsmDetails);
    CHECK_TEXT(mskStatus);
    CHECK_TEXT(mskDetails);
    CHECK_TEXT(uhfStatus);
    CHECK_TEXT(uhfDetails);
    CHECK_TEXT(lbandSubscription);
    CHECK_TEXT(rtkText1);
    CHECK_TEXT(rtkText2);
#undef CHECK_TEXT
    CheckRange(s.mountPointCount, 0, kMountPointsRead, "mountPointCount");
    CheckRange(s.uhfCompatCount, 0, kUhfCompatibilitiesRead, "uhfCompatCount");
    CheckRange(s.uhfChannelCount, 0, kUhfChannelsRead, "uhfChannelCount");
    CheckRange(s.gsmSignalBars, 0, 4, "gsmSignalBars");
    CheckRange(s.updated, 0, 1, "updated");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The error lines would drown the fuzzer's own output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    StatusState_Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A filled-in table entry lets "@uhfconfig" derive from real text; the
    // record otherwise carries over from input to input like the live link.
    std::strcpy(liveState.uhfCompatTable[3], "P:NAME,x,9600,FEC");
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        StatusMessage_Dispatch(line.c_str());
        start = end;
    }
    CheckRecord(liveState);
    return 0;
}
