// Readers of ASCII log fields. Each reads at *position, then moves *position
// past the next separator; a missing separator adds one to *errors and leaves
// the position where it was. None reads past the text's terminating 0.
#pragma once

#include <cstdint>

// Moves *position past the next separator, or counts one error.
void QuillonSkipSeparator(const char** position, char separator, uint32_t* errors);

// Decimal as the C library's signed long conversion on the board (32 bits,
// saturating at the limits).
int32_t StringDecimalToLong(const char** position, char separator, uint32_t* errors);

// Decimal as the board's unsigned long conversion (a leading "-" negates
// modulo 2^32; magnitudes beyond 32 bits saturate).
uint32_t StringDecimalToULong(const char** position, char separator, uint32_t* errors);

// Hexadecimal digits of either case up to the first other character.
uint32_t StringHexToUlong(const char** position, char separator, uint32_t* errors);

// Decimal fraction as the C library's double conversion.
double StringToDouble(const char** position, char separator, uint32_t* errors);

// Copies a string field into output and returns the bytes written. Copying
// stops after |length| characters, at the end of the text or at an unquoted
// separator; a double quote toggles the quoted state and is not copied. A
// positive length fills output with zeros up to length bytes; a negative
// length (variable string) adds a 0 byte and zeros up to the next multiple of
// 4, so output must hold |length| + 4 bytes. Then moves past the separator.
int copyString(const char** position, char separator, uint32_t* errors, int length,
               uint8_t* output);

// Two characters as a hexadecimal byte (upper-cased, minus '0', or minus 55
// above '9'). A character below '0' (the end of the text included) counts one
// error and is not consumed.
uint8_t ahexToByte(const char** position, uint32_t* errors);

// One character; a backslash followed by x or X and two hexadecimal digits
// gives that byte, a backslash followed by any other character gives that
// character. The end of the text counts one error and is not consumed.
uint8_t escPrintCharToByte(const char** position, uint32_t* errors);
