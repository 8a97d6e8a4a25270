#pragma once

// The inbound message table: one row per identifier with its field
// signature, the liveState destination of every field in wire order and,
// for messages that need more than the generic store, the extra step.

#include <cstddef>
#include <cstdint>

#include "StatusFields.h"

enum class MessageStep : uint8_t {
    kNone,         // generic store only
    kPosition,     // then copy the solution text into positionMode
    kGsmSignal,    // then derive the signal bars
    kUhfConfig,    // then derive name, baud and FEC from the compatibility table
    kScreenSplash, // own handling: one byte, no changed mark
    kSerialPort,   // own handling: port number selects the entry
    kNetworkPort,  // own handling: port number selects the entry
    kMountPoints,  // own handling: data file reader
    kUhfCompatibilities,
    kUhfChannels,
};

// Where one field lands: a byte offset into DisplayState and the size of the
// destination (the capacity for a text).
struct FieldDestination {
    uint32_t offset;
    uint32_t size;
};

constexpr int kMaxMessageFields = 13;
constexpr size_t kMaxIdentifierLength = 30;

struct StatusMessageDef {
    const char* identifier;
    FieldSignature signature; // empty for messages with their own handling
    MessageStep step;
    FieldDestination fields[kMaxMessageFields];
};

extern const StatusMessageDef kStatusMessages[];
extern const size_t kStatusMessageCount;

// Exact, case-sensitive lookup; nullptr when the identifier is unknown.
const StatusMessageDef* StatusMessage_Find(const char* identifier);
