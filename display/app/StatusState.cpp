/*
 * Puts the live state record back to fixed start values by walking a table whose rows hold a byte
 * offset, a size and a kind, so one small writer serves text and numeric fields alike. START
 * builds each row from the field's declared type, and Apply writes the row's value at its offset.
 * The reset holds stateLock while it applies the table, empties the port settings and, as its last
 * step, sets the changed mark. That mark is an atomic flag, so a reader can poll it without the
 * lock.
 */
#include "StatusState.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>

#include "StatusLocks.h"

namespace {

// A start value of one field, whatever its type: the text of a text field,
// the number of a numeric one.
template <typename Field> struct StartOf;

// Text fields match here through their array type, so N is the capacity in bytes with the
// terminator included: a char[5] keeps at most 4 characters. Only the pointer to the text is
// stored, which holds for the table's string literals because they live as long as the program.
template <size_t N> struct StartOf<char[N]> {
    static constexpr StatusStartValue Make(const char* field, size_t offset, const char* text) {
        return {field, offset, N, StatusStartKind::Text, text, 0};
    }
};

// The numeric kinds share this. A value travels as a double, which holds a 32-bit int, a uint8_t
// or a float exactly, and becomes a Number again when the row is applied.
template <typename Number, StatusStartKind kKind> struct NumberStart {
    static constexpr StatusStartValue Make(const char* field, size_t offset, double value) {
        return {field, offset, sizeof(Number), kKind, nullptr, value};
    }
};
// These lines tie a C++ type to the kind that Apply switches on. A field of a type without a
// StartOf specialization does not compile in the table; supporting one takes a line here, a kind
// and a case in Apply.
template <> struct StartOf<int> : NumberStart<int, StatusStartKind::Int> {};
template <> struct StartOf<uint8_t> : NumberStart<uint8_t, StatusStartKind::Byte> {};
template <> struct StartOf<float> : NumberStart<float, StatusStartKind::Float> {};
template <> struct StartOf<double> : NumberStart<double, StatusStartKind::Double> {};

// The field's own declared type picks the row's kind and size, so a row can
// only disagree with the record by naming a field that does not exist.
#define START(field, value)                                                                        \
    StartOf<std::remove_reference_t<decltype(std::declval<DisplayState&>().field)>>::Make(         \
        #field, offsetof(DisplayState, field), value)

} // namespace

// In record order.  Array fields list their first entry only: the others keep
// their contents.  `updated` is set last (StatusState_MarkUpdated) and the
// port settings are cleared by their own rule, below.  A reset is no key
// press: a new connection must not wake the screen saver.
const StatusStartValue kStatusStartValues[] = {
    START(pendingKey, ""),
    START(batteryPercent, 0),
    START(batteryCharging, 0),
    START(dateTime, ""),
    START(splashImage, 1),
    START(suspended, 0),
    START(screenSaverMode, 1),
    START(saverDelaySeconds, 120),
    START(saverStepSeconds, 300),
    START(batteryLowPercent, 20),
    START(infoScreenShown, 0),
    START(infoScreenIcon, 0),
    START(infoScreenLines[0], ""),
    START(posIcon, 0),
    START(positionMode, "0"),
    START(posSigmaHorizontal, 0),
    START(posSigmaVertical, 0),
    START(posSatellites, 0),
    START(gnssIcon, 0),
    START(satCountGps, 0),
    START(satCountGlonass, 0),
    START(satCountBeidou, 0),
    START(satCountGalileo, 0),
    START(dopHorizontal, 0),
    START(dopPosition, 0),
    START(dopVertical, 0),
    START(elevationMask, 0),
    START(lbandIcon, 0),
    START(lbandBeams[0].name, "0"),
    START(lbandBeams[0].signal, 0),
    START(lbandMode, ""),
    START(lbandServiceStatus, "0"),
    START(mskIcon, 0),
    START(mskStation, 0),
    START(mskSignal, 0),
    START(mskMode, ""),
    START(mskFrequencyKhz, 0),
    START(uhfIcon, 0),
    START(uhfSignalDbm, 0),
    START(uhfMode, "0"),
    START(uhfCompatName, ""),
    START(uhfBaud, 0),
    START(uhfFec, "0"),
    START(uhfFrequencyMhz, 0),
    START(uhfCompatIndex, 0),
    START(uhfCompatCount, 0),
    START(uhfCompatTable[0], ""),
    START(uhfChannelCount, 0),
    START(uhfChannelTable[0], ""),
    START(gsmIcon, 0),
    START(gsmSignalDbm, 0),
    START(gsmConfig2, ""),
    START(gsmConfig3, ""),
    START(ethernetAddress, "000.000.000.000:0000"),
    START(dhcpServer, "0"),
    START(netmask, ""),
    START(gateway, ""),
    START(defaultEthernet[0], ""),
    START(logIcon, 0),
    START(wifiStatus, ""),
    START(antennaStatus, ""),
    START(logStatus, "0"),
    START(dataLog[0], 0),
    START(brightness, 50),
    START(gnssModel, "0"),
    START(gnssDetail2, "0"),
    START(gnssDetail3, ""),
    START(correctionInfo, ""),
    START(correctionFormatIndex, 0),
    START(mountPointCount, 1),
    START(mountPoints[0], "[NO DATA]"),
    START(ntripMountPointIndex, 0),
    START(ntripAddress, "0"),
    START(ntripPortText, "0"),
    START(dhcpEnabled, 0),
    START(ethernetFlag, 0),
    START(correctionSource, "0"),
    START(lbandManualFrequency, 0),
    START(lbandManualBaud, 0),
    START(ppsConfig, "0"),
    START(headingIcon, 0),
    START(heading, 0),
    START(headingAccuracy, 0),
    START(headingOffset, 0),
    START(systemIcon, 0),
    START(latitude, 0),
    START(longitude, 0),
    START(heightMsl, 0),
    START(positionFormat, "0"),
    START(posSolutionText, "0"),
    START(systemStatus, "0"),
    START(systemInfo, "0"),
    START(cpuLoad, 0),
    START(ethernetStatus, ""),
    START(gsmStatus, "0"),
    START(gsmSignalBars, 0),
    START(gsmSignalText, "0"),
    START(gsmConfig1, "0"),
    START(gsmDetails[0], "0"),
    START(mskStatus, "0"),
    START(mskDetails[0], "0"),
    START(uhfStatus, "0"),
    START(uhfDetails[0], "0"),
    START(lbandSubscription[0], "0"),
    START(insOffsets[0], 0),
    START(insRoll, 0),
    START(insPitch, 0),
    START(insAzimuth, 0),
    START(insIcon, 0),
    START(insSpanFlag, 0),
    START(headingOffsetFlag, 0),
    START(uhfPresent, 0),
    START(rtkText1, "0"),
    START(rtkText2, "0"),
    START(rtkBasePosition[0], 0),
    START(rtkRoverValue, 0),
    START(rtkMode, 0),
    START(maxOutputRate, 0),
};
// Other files see the table only as an array of unknown size, so they need this count; it follows
// the table when rows are added or removed.
const size_t kStatusStartValueCount = sizeof kStatusStartValues / sizeof kStatusStartValues[0];

#undef START

namespace {

// Converts to the field's own type first and then copies just that many bytes; copying the double
// itself would put 8 bytes over a 1-byte or 4-byte field and spoil its neighbours. The value must
// fit T: 300 for a uint8_t row would be undefined behaviour.
template <typename T> void Store(char* at, double value) {
    const T typed = static_cast<T>(value);
    std::memcpy(at, &typed, sizeof typed);
}

// Writes one row into the record. The offset counts bytes, so it is added to a char pointer; for
// an array field it leads to the first entry, and nothing here moves on to the later ones.
void Apply(const StatusStartValue& row, DisplayState* state) {
    char* at = reinterpret_cast<char*>(state) + row.offset;
    switch (row.kind) {
    case StatusStartKind::Text:
        // A shorter text is filled up with zeros, so no tail of an older text remains: "0" in an
        // 8-byte field writes the digit and six zeros, and the next line writes the eighth byte. A
        // text that is too long is cut to size - 1 characters without a terminator, which is why
        // the next line is needed.
        std::strncpy(at, row.text, row.size - 1);
        at[row.size - 1] = '\0';
        break;
    case StatusStartKind::Int:
        Store<int>(at, row.number);
        break;
    case StatusStartKind::Byte:
        Store<uint8_t>(at, row.number);
        break;
    case StatusStartKind::Float:
        Store<float>(at, row.number);
        break;
    case StatusStartKind::Double:
        Store<double>(at, row.number);
        break;
    }
}

} // namespace

// Call this after the fields are written. The release order makes those writes visible to a thread
// that then reads the mark as 1 through StatusState_IsUpdated.
void StatusState_MarkUpdated(DisplayState* state) {
    __atomic_store_n(&state->updated, 1, __ATOMIC_RELEASE);
}

// The acquire order pairs with the release in StatusState_MarkUpdated. A 1 only tells that there
// is a change to fetch; copying the record still needs stateLock, as a writer may be at work
// again.
int StatusState_IsUpdated(const DisplayState* state) {
    return __atomic_load_n(&state->updated, __ATOMIC_ACQUIRE);
}

// The lock is held from the first row to the mark, so another holder of stateLock finds the record
// either untouched or fully reset. The caller must not hold stateLock already, because std::mutex
// cannot be locked twice by one thread.
void StatusState_Reset() {
    std::lock_guard<std::mutex> hold(stateLock);
    DisplayState& s = liveState;
    for (const StatusStartValue& row : kStatusStartValues)
        Apply(row, &s);
    // Every port, not only the first: the ports are separate settings.
    for (PortEntry& port : s.portTable) {
        // Settings are numbered from 1, so the last number is kPortSettingCount itself. Ending the
        // text at its first byte is enough to make it empty; the bytes behind it stay.
        for (int n = 1; n <= kPortSettingCount; ++n)
            PortEntry_Setting(port, n)[0] = '\0';
    }
    StatusState_MarkUpdated(&s);
}
