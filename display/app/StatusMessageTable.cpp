/*
 * Holds the inbound protocol as data, so that a plain message needs a row here and no code of its
 * own. The dispatcher looks a line's identifier up with StatusMessage_Find, then follows the row's
 * step; for the generic store it walks signature and destinations in parallel and adds each offset
 * to the address of liveState. The table is constant, so lookups need no lock. Several identifiers
 * may write the same member, as "@mskconfig" and "@mskfreqid" do with mskStation, and then the
 * line that arrives last decides its value.
 */
#include "StatusMessageTable.h"

#include <cstring>

#include "DisplayState.h"

// Destination of one field: offset and size of a DisplayState member.
#define DEST(member)                                              \
  FieldDestination {                                              \
    static_cast<uint32_t>(offsetof(DisplayState, member)),        \
        static_cast<uint32_t>(sizeof(static_cast<DisplayState*>(nullptr)->member)) \
  }

using S = MessageStep;

// Letter k of a signature belongs to destination k, so both must have the same count and order. In
// "@battery" with "ii", field 1 goes to batteryPercent and field 2 to batteryCharging. The letter
// also fixes the member's type: i needs an int, f a float, d a double and s a char array. The
// compiler cannot check this, because DEST keeps just an offset and a size, and a wrong pairing
// would write through a pointer of the wrong type. A row can hold kMaxMessageFields destinations;
// "@span" uses all 13. Rows with an empty signature store nothing through the generic path.
const StatusMessageDef kStatusMessages[] = {
    {"@refresh", "", S::kNone, {}},
    {"@screen_saver", "iiii", S::kNone,
     {DEST(screenSaverMode), DEST(saverDelaySeconds), DEST(saverStepSeconds), DEST(batteryLowPercent)}},
    {"@input", "s", S::kNone, {DEST(pendingKey)}},
    {"@pos", "dddsddi", S::kPosition,
     {DEST(latitude), DEST(longitude), DEST(heightMsl), DEST(posSolutionText), DEST(posSigmaHorizontal),
      DEST(posSigmaVertical), DEST(posSatellites)}},
    {"@trackstat", "iiiif", S::kNone,
     {DEST(satCountGps), DEST(satCountGlonass), DEST(satCountBeidou), DEST(satCountGalileo),
      DEST(elevationMask)}},
    {"@trackconf", "f", S::kNone, {DEST(elevationMask)}},
    {"@datlog", "fffff", S::kNone,
     {DEST(dataLog[0]), DEST(dataLog[1]), DEST(dataLog[2]), DEST(dataLog[3]), DEST(dataLog[4])}},
    {"@sysinfo", "s", S::kNone, {DEST(systemInfo)}},
    {"@cpu", "i", S::kNone, {DEST(cpuLoad)}},
    {"@battery", "ii", S::kNone, {DEST(batteryPercent), DEST(batteryCharging)}},
    {"@zpx_subscription", "s", S::kNone, {DEST(lbandServiceStatus)}},
    {"@psrdop", "fff", S::kNone, {DEST(dopPosition), DEST(dopHorizontal), DEST(dopVertical)}},
    {"@lbandmode", "s", S::kNone, {DEST(lbandMode)}},
    {"@lbandconfig", "sss", S::kNone,
     {DEST(lbandBeams[0].name), DEST(lbandBeams[1].name), DEST(lbandBeams[2].name)}},
    {"@gsmconfig", "sss", S::kNone, {DEST(gsmConfig1), DEST(gsmConfig2), DEST(gsmConfig3)}},
    {"@mskconfig", "isf", S::kNone, {DEST(mskStation), DEST(mskMode), DEST(mskFrequencyKhz)}},
    {"@uhfpresent", "i", S::kNone, {DEST(uhfPresent)}},
    {"@uhfconfig", "sfi", S::kUhfConfig, {DEST(uhfMode), DEST(uhfFrequencyMhz), DEST(uhfCompatIndex)}},
    {"@brightness", "i", S::kNone, {DEST(brightness)}},
    {"@correction", "si", S::kNone, {DEST(correctionSource), DEST(correctionFormatIndex)}},
    {"@ethernet", "si", S::kNone, {DEST(ethernetAddress), DEST(ethernetFlag)}},
    {"@dhcp", "i", S::kNone, {DEST(dhcpEnabled)}},
    {"@dhcp_server", "s", S::kNone, {DEST(dhcpServer)}},
    {"@posformat", "s", S::kNone, {DEST(positionFormat)}},
    {"@ntrip_ip", "ssi", S::kNone, {DEST(ntripAddress), DEST(ntripPortText), DEST(ntripMountPointIndex)}},
    {"@ppsconfig", "s", S::kNone, {DEST(ppsConfig)}},
    {"@lbandmanual", "fi", S::kNone, {DEST(lbandManualFrequency), DEST(lbandManualBaud)}},
    {"@gnssdetails", "sss", S::kNone, {DEST(gnssModel), DEST(gnssDetail2), DEST(gnssDetail3)}},
    {"@gsmdetails", "sssss", S::kNone,
     {DEST(gsmDetails[0]), DEST(gsmDetails[1]), DEST(gsmDetails[2]), DEST(gsmConfig3), DEST(gsmConfig2)}},
    {"@mskdetails", "sss", S::kNone, {DEST(mskDetails[0]), DEST(mskDetails[1]), DEST(mskDetails[2])}},
    {"@uhfdetails", "sss", S::kNone, {DEST(uhfDetails[0]), DEST(uhfDetails[1]), DEST(uhfDetails[2])}},
    {"@gnssicon", "i", S::kNone, {DEST(gnssIcon)}},
    {"@posicon", "i", S::kNone, {DEST(posIcon)}},
    {"@lbandicon", "i", S::kNone, {DEST(lbandIcon)}},
    {"@mskicon", "i", S::kNone, {DEST(mskIcon)}},
    {"@uhficon", "i", S::kNone, {DEST(uhfIcon)}},
    {"@gsmicon", "i", S::kNone, {DEST(gsmIcon)}},
    {"@sysicon", "i", S::kNone, {DEST(systemIcon)}},
    {"@logicon", "i", S::kNone, {DEST(logIcon)}},
    {"@gnssstat", "s", S::kNone, {DEST(positionMode)}},
    {"@mskstat", "s", S::kNone, {DEST(mskStatus)}},
    {"@uhfstat", "s", S::kNone, {DEST(uhfStatus)}},
    {"@gsmstat", "s", S::kNone, {DEST(gsmStatus)}},
    {"@lbandstat", "s", S::kNone, {DEST(lbandServiceStatus)}},
    {"@systemstat", "s", S::kNone, {DEST(systemStatus)}},
    {"@wifistat", "s", S::kNone, {DEST(wifiStatus)}},
    {"@logstat", "s", S::kNone, {DEST(logStatus)}},
    {"@ethstat", "s", S::kNone, {DEST(ethernetStatus)}},
    {"@lbandsignal", "iii", S::kNone,
     {DEST(lbandBeams[0].signal), DEST(lbandBeams[1].signal), DEST(lbandBeams[2].signal)}},
    {"@msksignal", "i", S::kNone, {DEST(mskSignal)}},
    {"@uhfsignal", "f", S::kNone, {DEST(uhfSignalDbm)}},
    {"@gsmsignal", "is", S::kGsmSignal, {DEST(gsmSignalDbm), DEST(gsmSignalText)}},
    {"@gnssvalidmodel", "s", S::kNone, {DEST(gnssModel)}},
    {"@lbandsubscription", "ss", S::kNone, {DEST(lbandSubscription[0]), DEST(lbandSubscription[1])}},
    {"@antenna", "s", S::kNone, {DEST(antennaStatus)}},
    {"@zpxinfo", "s", S::kNone, {DEST(correctionInfo)}},
    {"@screen_splash", "", S::kScreenSplash, {}},
    {"@serialcom", "", S::kSerialPort, {}},
    {"@mount_points", "", S::kMountPoints, {}},
    {"@uhf_compatibilities", "", S::kUhfCompatibilities, {}},
    {"@uhf_channels", "", S::kUhfChannels, {}},
    {"@ethcom", "", S::kNetworkPort, {}},
    {"@info_screen", "iisssssss", S::kNone,
     {DEST(infoScreenShown), DEST(infoScreenIcon), DEST(infoScreenLines[0]), DEST(infoScreenLines[1]),
      DEST(infoScreenLines[2]), DEST(infoScreenLines[3]), DEST(infoScreenLines[4]), DEST(infoScreenLines[5]),
      DEST(infoScreenLines[6])}},
    {"@date_time", "s", S::kNone, {DEST(dateTime)}},
    {"@suspend", "i", S::kNone, {DEST(suspended)}},
    {"@rtkrover", "ssi", S::kNone, {DEST(rtkText1), DEST(rtkText2), DEST(rtkRoverValue)}},
    {"@rtkbase", "ssddd", S::kNone,
     {DEST(rtkText1), DEST(rtkText2), DEST(rtkBasePosition[0]), DEST(rtkBasePosition[1]),
      DEST(rtkBasePosition[2])}},
    {"@rtkmode", "i", S::kNone, {DEST(rtkMode)}},
    {"@span", "ffffffffffffi", S::kNone,
     {DEST(insOffsets[0]), DEST(insOffsets[1]), DEST(insOffsets[2]), DEST(insOffsets[3]), DEST(insOffsets[4]),
      DEST(insOffsets[5]), DEST(insOffsets[6]), DEST(insOffsets[7]), DEST(insOffsets[8]), DEST(insOffsets[9]),
      DEST(insOffsets[10]), DEST(insOffsets[11]), DEST(insSpanFlag)}},
    {"@spanstat", "fffi", S::kNone, {DEST(insRoll), DEST(insPitch), DEST(insAzimuth), DEST(insIcon)}},
    {"@netmask", "s", S::kNone, {DEST(netmask)}},
    {"@gateway", "s", S::kNone, {DEST(gateway)}},
    {"@mskfreqid", "fi", S::kNone, {DEST(mskFrequencyKhz), DEST(mskStation)}},
    {"@headingoffset", "di", S::kNone, {DEST(headingOffset), DEST(headingOffsetFlag)}},
    {"@hdgstat", "dd", S::kNone, {DEST(heading), DEST(headingAccuracy)}},
    {"@hdgicon", "i", S::kNone, {DEST(headingIcon)}},
    {"@max_output_rate", "i", S::kNone, {DEST(maxOutputRate)}},
    // The service sends address, gateway, netmask; the editor keeps
    // address, netmask, gateway.
    {"@default_ethernet", "sss", S::kNone,
     {DEST(defaultEthernet[0]), DEST(defaultEthernet[2]), DEST(defaultEthernet[1])}},
};

// Computed here because the array's size is known only where its rows are; the header declares it
// without a bound, and sizeof would not compile there. The count follows the table when rows are
// added or removed.
const size_t kStatusMessageCount = sizeof(kStatusMessages) / sizeof(kStatusMessages[0]);

// Compares row by row from the top, so the order of rows affects only the search time as long as
// identifiers are unique; with a duplicate the upper row would win. The argument must be
// NUL-terminated, include the leading "@" and exclude the comma. The result points into the static
// table: it stays valid for the life of the process and must not be freed.
const StatusMessageDef* StatusMessage_Find(const char* identifier) {
  // Iterates by reference because the address of def is returned; with a copy per row the caller
  // would get a pointer to a dead local.
  for (const StatusMessageDef& def : kStatusMessages) {
    // Compares the whole string, since some identifiers are the beginning of others: "@dhcp" must
    // not match "@dhcp_server", nor "@uhfconfig" a shortened "@uhfconf".
    if (std::strcmp(def.identifier, identifier) == 0) return &def;
  }
  // The dispatcher takes nullptr as an unknown message, prints the line and drops it, so callers
  // must test the result before using it.
  return nullptr;
}
