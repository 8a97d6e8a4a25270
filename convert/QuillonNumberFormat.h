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

// One printf conversion "%[flags][width][.precision][length]conversion" with
// nothing around it, parsed once.
struct QuillonDirective {
    bool valid = false;
    bool zeroFlag = false;
    bool otherFlags = false; // '-', '+', ' ', '#'
    int width = 0;
    int precision = -1;
    char length = 0; // 'l', 'h' or 0 ('L', 'j' and friends make it invalid)
    bool doubleLength = false;
    char conversion = 0;
};

QuillonDirective QuillonParseDirective(const char* format);

// The parsed form of a format that never changes (a literal or a layout
// table's text), kept per address so that it is parsed once.
const QuillonDirective& QuillonCachedDirective(const char* format);

// As above with the directive already parsed from format.
int QuillonFormatDoubleAs(const QuillonDirective& directive, char* output, size_t size,
                          const char* format, double value);
int QuillonFormatIntegerAs(const QuillonDirective& directive, char* output, size_t size,
                           const char* format, uint32_t bits);
