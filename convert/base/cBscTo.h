// Basic conversions shared by the converter's modules: little-endian byte
// order, the hexadecimal scanner used by the checksum check, and the
// saturating double-to-integer conversions that behave the same on the host
// and on the 32-bit ARM board.
#pragma once

#include <cstdint>

// Little-endian accessors for the binary log format. Inline: every field of
// every message goes through them.
inline uint32_t bytesToUlong(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline uint16_t bytesToUshort(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline void UlongToBytes(uint32_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline void UshortToBytes(uint16_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Skips spaces, accumulates hexadecimal digits (either case) into a 32-bit
// value and stores the position after the last digit in *end (when end is not
// null).
uint32_t cBscStrToX(const char* text, const char** end);

// Truncating conversions that saturate instead of invoking undefined
// behaviour: NaN gives 0, values beyond the range give the nearest limit.
int32_t cBscDoubleToInt32(double value);
uint32_t cBscDoubleToUint32(double value);
