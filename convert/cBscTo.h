// Basic conversions shared by the converter's modules: little-endian byte
// order, the hexadecimal scanner used by the checksum check, and the
// saturating double-to-integer conversions that behave the same on the host
// and on the 32-bit ARM board.
#pragma once

#include <cstdint>

// Little-endian accessors for the binary log format.
uint32_t bytesToUlong(const uint8_t* bytes);
uint16_t bytesToUshort(const uint8_t* bytes);
void UlongToBytes(uint32_t value, uint8_t* bytes);
void UshortToBytes(uint16_t value, uint8_t* bytes);

// Skips spaces, accumulates hexadecimal digits (either case) into a 32-bit
// value and stores the position after the last digit in *end (when end is not
// null).
uint32_t cBscStrToX(const char* text, const char** end);

// Truncating conversions that saturate instead of invoking undefined
// behaviour: NaN gives 0, values beyond the range give the nearest limit.
int32_t cBscDoubleToInt32(double value);
uint32_t cBscDoubleToUint32(double value);
