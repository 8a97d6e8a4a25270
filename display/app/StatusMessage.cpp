/*
 * Turns one status line into writes to liveState. StatusMessage_Dispatch cuts out the identifier,
 * looks up its table row and lets the row's step pick the path: the generic store by signature,
 * that store plus a derivation, a handler of its own, or a data-file reader. A derivation reads
 * back what the store has just written, so it must run second. The derivations and own handlers
 * take stateLock themselves; std::mutex is not recursive, so they must not be called with it held.
 */
#include "StatusMessage.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "DisplayState.h"
#include "ReferenceDataFiles.h"
#include "StatusFields.h"
#include "StatusLocks.h"
#include "StatusMessageTable.h"
#include "StatusState.h"

namespace {

// Wire fields 2..10 of "@serialcom" and the port setting each one fills;
// the service sends settings 5 and 6 the other way round.
constexpr int kSerialSettingOfField[] = {1, 2, 3, 4, 6, 5, 7, 8, 9};

// Stores text into setting 1..9 of port table entry `entry`, cut to fit.
void StorePortSetting(int entry, int setting, const char* text, size_t length) {
    StatusFields_StoreText(PortEntry_Setting(liveState.portTable[entry], setting),
                           PortEntry_SettingCapacity(setting), text, length);
}

// The generic store: the row's destinations, sorted into one list per type.
void StoreByTable(const char* line, const StatusMessageDef& def) {
    // The lists are filled only up to their counters and keep signature order within each type.
    // For "@pos" with "dddsddi" that gives five doubles, one text and one int. The rest stays
    // uninitialised and must not be read.
    int* ints[kMaxMessageFields];
    char* texts[kMaxMessageFields];
    float* floats[kMaxMessageFields];
    double* doubles[kMaxMessageFields];
    size_t capacities[kMaxMessageFields];
    int ni = 0, ns = 0, nf = 0, nd = 0;
    char* base = reinterpret_cast<char*>(&liveState);
    for (int k = 0; k < kMaxMessageFields && def.signature[k] != '\0'; ++k) {
        char* dest = base + def.fields[k].offset;
        switch (def.signature[k]) {
        case 'i':
            ints[ni++] = reinterpret_cast<int*>(dest);
            break;
        case 'f':
            floats[nf++] = reinterpret_cast<float*>(dest);
            break;
        case 'd':
            doubles[nd++] = reinterpret_cast<double*>(dest);
            break;
        case 's':
            // Uses the same index as the text pointer stored next, so ns may advance only after
            // both are set.
            capacities[ns] = def.fields[k].size;
            texts[ns++] = dest;
            break;
        default:
            break;
        }
    }
    StatusFields_Parse(line, def.signature, ints, texts, floats, doubles, capacities);
}

// Field 1 of the line, if there is one.
bool FirstField(const char* line, FieldCursor* cursor, FieldToken* token) {
    *cursor = StatusFields_Begin(line);
    // The first call consumes the identifier and the second yields field 1. The cursor then stands
    // before field 2, where the port handlers read on.
    return StatusFields_NextToken(cursor, token) && StatusFields_NextToken(cursor, token);
}

// Zero has to be tested first, or it would pass the last comparison and show 4 bars. For example,
// -113 gives 1, -80 gives 3 and -52 gives 4.
int GsmSignalBars(int dbm) {
    if (dbm == 0) return 0;
    if (dbm <= -113) return 1;
    if (dbm == -111) return 2;
    if (dbm >= -109 && dbm <= -53) return 3;
    if (dbm >= -52) return 4;
    return 0; // -112, -110
}

// The strnlen bound keeps the read inside posSolutionText even if the text fills it without a NUL.
void CopySolutionToMode() {
    std::lock_guard<std::mutex> hold(stateLock);
    StatusFields_StoreText(liveState.positionMode, sizeof(liveState.positionMode),
                           liveState.posSolutionText,
                           strnlen(liveState.posSolutionText, sizeof(liveState.posSolutionText)));
    StatusState_MarkUpdated(&liveState);
}

// Takes the dBm value "@gsmsignal" has just stored. On the receive thread rxLock is held across
// both steps, so a snapshot cannot pair the new dBm with the old bars.
void DeriveGsmSignalBars() {
    std::lock_guard<std::mutex> hold(stateLock);
    liveState.gsmSignalBars = GsmSignalBars(liveState.gsmSignalDbm);
    StatusState_MarkUpdated(&liveState);
}

// A compatibility entry reads "prefix:name,?,baud,..." with "FEC" somewhere
// when forward error correction is on.
void DeriveUhfCompatibility() {
    std::lock_guard<std::mutex> hold(stateLock);
    DisplayState& s = liveState;
    // The index comes from the wire, so it is checked before it selects a table row. When it is
    // out of range, name, baud and FEC keep their previous values.
    if (s.uhfCompatIndex < 0 || s.uhfCompatIndex >= kUhfCompatCapacity) {
        std::printf("ERROR: uhf compatibility table size mismatch\n");
        return;
    }
    // Works on a copy with a forced NUL, because the tokenizer and strstr below need a terminated
    // string.
    char entry[sizeof(s.uhfCompatTable[0])];
    std::memcpy(entry, s.uhfCompatTable[s.uhfCompatIndex], sizeof(entry));
    entry[sizeof(entry) - 1] = '\0';

    FieldCursor cursor = StatusFields_Begin(entry);
    FieldToken token;
    if (StatusFields_NextToken(&cursor, &token)) {
        // Without a prefix the whole token is the name.
        const char* colon = static_cast<const char*>(std::memchr(token.text, ':', token.length));
        // With "1:ABC" the token length is 5 and the name starts at offset 2, which leaves 3
        // characters to store.
        const char* name = colon != nullptr ? colon + 1 : token.text;
        StatusFields_StoreText(s.uhfCompatName, sizeof(s.uhfCompatName), name,
                               token.length - static_cast<size_t>(name - token.text));
        // Two steps: the first skips the second field, the second lands on the baud. If the entry
        // is shorter, uhfBaud keeps its old value.
        if (StatusFields_NextToken(&cursor, &token) && StatusFields_NextToken(&cursor, &token)) {
            StatusFields_ToInt(token, &s.uhfBaud);
        }
    }
    // Searches the whole entry, not one field, so "FEC" inside the name also counts as on.
    std::strcpy(s.uhfFec, std::strstr(entry, "FEC") != nullptr ? "ON" : "OFF");
    StatusState_MarkUpdated(&s);
}

// Only the low byte is kept.  The changed mark is left alone: the picture
// shows with the next message that sets it.  The lock keeps the store from
// racing with the snapshot copy.
void StoreSplashImage(const char* line) {
    FieldCursor cursor;
    FieldToken token;
    int value = 0;
    if (!FirstField(line, &cursor, &token) || !StatusFields_ToInt(token, &value)) return;
    std::lock_guard<std::mutex> hold(stateLock);
    liveState.splashImage = static_cast<uint8_t>(value & 0xFF);
}

// Port number 1..3 from field 1, or 0 when it is missing or out of range.
int PortNumber(const char* line, FieldCursor* cursor) {
    // The returned number is 1-based so that 0 can mean invalid; callers subtract 1 to reach the
    // table entry.
    FieldToken token;
    int number = 0;
    if (!FirstField(line, cursor, &token) || !StatusFields_ToInt(token, &number)) return 0;
    return number >= 1 && number <= kSerialPortCount ? number : 0;
}

// Walks fields 2 to 10 through kSerialSettingOfField: field 6 goes to setting 6 and field 7 to
// setting 5 of the same port. A short line ends the walk and leaves the remaining settings as they
// were.
void StoreSerialPort(const char* line) {
    FieldCursor cursor;
    int number = PortNumber(line, &cursor);
    std::lock_guard<std::mutex> hold(stateLock);
    if (number != 0) {
        FieldToken token;
        for (int setting : kSerialSettingOfField) {
            if (!StatusFields_NextToken(&cursor, &token)) break;
            StorePortSetting(number - 1, setting, token.text, token.length);
        }
    }
    // Runs for an invalid port number too: nothing is stored then, but the state still counts as
    // changed.
    StatusState_MarkUpdated(&liveState);
}

// Fields: port, mode, protocol, "host:port", field 5.
void StoreNetworkPort(const char* line) {
    FieldCursor cursor;
    int number = PortNumber(line, &cursor);
    std::lock_guard<std::mutex> hold(stateLock);
    if (number != 0) {
        // Network ports follow the serial ones in portTable, so network port 1 uses entry
        // kSerialPortCount.
        int entry = kSerialPortCount + number - 1;
        FieldToken token;
        if (StatusFields_NextToken(&cursor, &token)) {
            StorePortSetting(entry, 1, token.text, token.length);
            if (StatusFields_NextToken(&cursor, &token)) {
                StorePortSetting(entry, 2, token.text, token.length);
                if (StatusFields_NextToken(&cursor, &token)) {
                    const char* colon =
                        static_cast<const char*>(std::memchr(token.text, ':', token.length));
                    // For "host:5000" the colon is at offset 4: 4 characters go to setting 4 and 9
                    // - 4 - 1 = 4 to setting 3. Without a colon both settings stay as they were,
                    // while the next field is still read into setting 9.
                    if (colon != nullptr) {
                        size_t hostLength = static_cast<size_t>(colon - token.text);
                        StorePortSetting(entry, 4, token.text, hostLength);
                        StorePortSetting(entry, 3, colon + 1, token.length - hostLength - 1);
                    }
                    if (StatusFields_NextToken(&cursor, &token)) {
                        StorePortSetting(entry, 9, token.text, token.length);
                    }
                }
            }
        }
    }
    StatusState_MarkUpdated(&liveState);
}

} // namespace

// Prints and drops a line it cannot place, before anything is stored.
void StatusMessage_Dispatch(const char* line) {
    // The identifier runs up to the first comma and may be 30 characters long.
    size_t length = 0;
    while (length <= kMaxIdentifierLength && line[length] != ',' && line[length] != '\0')
        ++length;
    // The length test comes first: at 31 the loop has stopped without looking at that character. A
    // line with no comma fails as well, so even a message without fields needs one after its
    // identifier. "@cpu,42" passes with length 4.
    if (length > kMaxIdentifierLength || line[length] != ',') {
        std::printf("ERROR: buffer is too small for id string (%s)\n", line);
        return;
    }
    // One byte more than the longest accepted identifier, for the NUL that the lookup's strcmp
    // needs.
    char identifier[kMaxIdentifierLength + 1];
    std::memcpy(identifier, line, length);
    identifier[length] = '\0';

    const StatusMessageDef* def = StatusMessage_Find(identifier);
    if (def == nullptr) {
        std::printf("ERROR: Unrecognized message '%s' (%s)\n", identifier, line);
        return;
    }

    switch (def->step) {
    case MessageStep::kNone:
        StoreByTable(line, *def);
        break;
    case MessageStep::kPosition:
        StoreByTable(line, *def);
        CopySolutionToMode();
        break;
    case MessageStep::kGsmSignal:
        StoreByTable(line, *def);
        DeriveGsmSignalBars();
        break;
    case MessageStep::kUhfConfig:
        StoreByTable(line, *def);
        DeriveUhfCompatibility();
        break;
    case MessageStep::kScreenSplash:
        StoreSplashImage(line);
        break;
    case MessageStep::kSerialPort:
        StoreSerialPort(line);
        break;
    case MessageStep::kNetworkPort:
        StoreNetworkPort(line);
        break;
    case MessageStep::kMountPoints:
        DataFile_ReadMountPoints(line);
        break;
    case MessageStep::kUhfCompatibilities:
        DataFile_ReadUhfCompatibilities(line);
        break;
    case MessageStep::kUhfChannels:
        DataFile_ReadUhfChannels(line);
        break;
    }
}
