// printf-identical formatting of one number by a single-conversion printf
// format ("%0.4f", "%lu", "%08lx" ...), fast where the result is provably the
// same: fixed and scientific doubles through std::to_chars, integers by hand.
// Anything else goes to snprintf.
//
// snprintf convention: at most size bytes are written including the 0, and the
// length of the whole text is returned.
#pragma once

#include <cstddef>
#include <cstdint>

// A double through a floating conversion (f, F, e, E, g, G, a, A).
int QuillonFormatDouble(char* output, size_t size, const char* format, double value);

// A 32-bit integer through an integer conversion: d and i read the bits as
// signed, u, x, X and o as unsigned, c as a character; a length modifier of l
// prints the same 32-bit value (long is 32 bits on the board). A format that is
// not a single integer conversion writes nothing and returns -1.
int QuillonFormatInteger(char* output, size_t size, const char* format, uint32_t bits);
