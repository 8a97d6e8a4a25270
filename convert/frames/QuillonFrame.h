// Byte layout of the receiver's binary log frames (all values little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

// Every conversion works in buffers of this size (framer buffer and
// conversion output).
constexpr int kQuillonBufferSize = 16384;

constexpr uint8_t kQuillonSync1 = 0xAA;
constexpr uint8_t kQuillonSync2 = 0x44;
constexpr uint8_t kQuillonSyncLong = 0x12;
constexpr uint8_t kQuillonSyncShort = 0x13;

constexpr int kQuillonCrcSize = 4;

// Long header (28 bytes, sync 0xAA 0x44 0x12).
constexpr int kQuillonLongHeaderSize = 28;
constexpr int kQhSync3 = 2;
constexpr int kQhHeaderLength = 3;
constexpr int kQhMessageId = 4;
constexpr int kQhMessageType = 6;
constexpr int kQhPort = 7;
constexpr int kQhMessageLength = 8;
constexpr int kQhSequence = 10;
constexpr int kQhIdleTime = 12;
constexpr int kQhTimeStatus = 13;
constexpr int kQhWeek = 14;
constexpr int kQhMilliseconds = 16;
constexpr int kQhReceiverStatus = 20;
constexpr int kQhReserved = 24;
constexpr int kQhSwVersion = 26;

// Short header (12 bytes, sync 0xAA 0x44 0x13).
constexpr int kQuillonShortHeaderSize = 12;
constexpr int kQshMessageLength = 3;
constexpr int kQshMessageId = 4;
constexpr int kQshWeek = 6;
constexpr int kQshMilliseconds = 8;
