// Checks of the state record for the fuzz targets: every text terminated
// inside its array, every count within its list.  A failed check prints
// what failed and aborts, so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DisplayState.h"
#include "ReferenceDataFiles.h"

namespace recordcheck {

// The search is bounded by size, so a text without a terminator is found without reading past its
// array. The message gives only the name and index, since such a text could not be printed as a
// string.
inline void CheckTerminated(const char* text, size_t size, const char* what, int index) {
    if (std::memchr(text, '\0', size) == nullptr) {
        std::fprintf(stderr, "unterminated text %s[%d]\n", what, index);
        std::abort();
    }
}

// N comes from the array type of the member, so resizing a member needs no change here. A lone
// text is reported as index 0.
template <size_t N> void Check(const char (&text)[N], const char* what) {
    CheckTerminated(text, N, what, 0);
}

// Tables of texts land here by their type: each row must hold its own terminator within N, and the
// index in the message is the row.
template <size_t M, size_t N> void Check(const char (&texts)[M][N], const char* what) {
    for (size_t i = 0; i < M; ++i)
        CheckTerminated(texts[i], N, what, static_cast<int>(i));
}

// Both ends are allowed, so a count equal to the size of its list passes as a full list: with
// limits 0 and 4, 4 passes and 5 aborts.
inline void CheckRange(int value, int low, int high, const char* what) {
    if (value < low || value > high) {
        std::fprintf(stderr, "%s out of range: %d\n", what, value);
        std::abort();
    }
}

// Every character array of the record.
inline void CheckRecord(const DisplayState& s) {
// The member's name doubles as the printed label. Members of nested structs need the loops below,
// because they do not form one array; their messages show index 0 whichever entry failed.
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
    for (const PortEntry& port : s.portTable) {
        Check(port.settings, "portTable.settings");
        Check(port.messageList, "portTable.messageList");
    }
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
    // The upper limits are the list capacities themselves, not the last index.
    CheckRange(s.mountPointCount, 0, kMountPointsRead, "mountPointCount");
    CheckRange(s.uhfCompatCount, 0, kUhfCompatibilitiesRead, "uhfCompatCount");
    CheckRange(s.uhfChannelCount, 0, kUhfChannelsRead, "uhfChannelCount");
    CheckRange(s.gsmSignalBars, 0, 4, "gsmSignalBars");
    CheckRange(s.updated, 0, 1, "updated");
}

} // namespace recordcheck
