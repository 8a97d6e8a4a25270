// Byte layout of the receiver's binary log frames (all values little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

// Every conversion works in buffers of this size (framer buffer and
// conversion output).
constexpr int QUILLON_BUFFER_SIZE = 16384;

constexpr uint8_t QUILLON_SYNC1 = 0xAA;
constexpr uint8_t QUILLON_SYNC2 = 0x44;
constexpr uint8_t QUILLON_SYNC_LONG = 0x12;
constexpr uint8_t QUILLON_SYNC_SHORT = 0x13;

constexpr int QUILLON_CRC_SIZE = 4;

// Long header (28 bytes, sync 0xAA 0x44 0x12).
constexpr int QUILLON_LONG_HEADER_SIZE = 28;
constexpr int QH_SYNC3 = 2;
constexpr int QH_HEADER_LENGTH = 3;
constexpr int QH_MESSAGE_ID = 4;
constexpr int QH_MESSAGE_TYPE = 6;
constexpr int QH_PORT = 7;
constexpr int QH_MESSAGE_LENGTH = 8;
constexpr int QH_SEQUENCE = 10;
constexpr int QH_IDLE_TIME = 12;
constexpr int QH_TIME_STATUS = 13;
constexpr int QH_WEEK = 14;
constexpr int QH_MILLISECONDS = 16;
constexpr int QH_RECEIVER_STATUS = 20;
constexpr int QH_RESERVED = 24;
constexpr int QH_SW_VERSION = 26;

// Short header (12 bytes, sync 0xAA 0x44 0x13).
constexpr int QUILLON_SHORT_HEADER_SIZE = 12;
constexpr int QSH_MESSAGE_LENGTH = 3;
constexpr int QSH_MESSAGE_ID = 4;
constexpr int QSH_WEEK = 6;
constexpr int QSH_MILLISECONDS = 8;
