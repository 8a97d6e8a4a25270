#pragma once

// Helpers the value editors share: numbers edited one digit at a time, where
// the range of a digit depends on the digits before it (an octet that starts
// with 2 allows fewer tens, a heading of 18x allows no more units), and the
// mapping of the arrow keys onto steps and focus moves.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ScreenEditors.h"

struct DigitLimits {
    int low;
    int high;
};

// Range of digit `index` given the more significant digits[0 .. index - 1]
// and a number-specific `context` (the sign, an octet's maximum ...).
using DigitRangeFn = DigitLimits (*)(const int* digits, int index, int context);

// Steps digit `index` by `delta`: past its top it wraps to its bottom and
// below its bottom to its top.  Then every less significant digit is put
// back into its range the same way (over the top to the bottom, under the
// bottom to the top).
void Digits_Step(int* digits, int count, int index, int delta, DigitRangeFn range, int context);
// Puts digits from `first` on back into their ranges.
void Digits_Fit(int* digits, int count, int first, DigitRangeFn range, int context);

// A number written in a text: the positions of its digit characters, most
// significant first, and their ranges.  Characters that are not digits read
// as 0.
struct DigitText {
    const uint8_t* positions;
    int count;
    DigitRangeFn range;
};

constexpr int kDigitTextMax = 16;

void DigitText_Step(char* text, const DigitText& number, int index, int delta, int context);
void DigitText_Fit(char* text, const DigitText& number, int context);

// Ranges of the angle rows: hundreds 0..1, with 1 the tens at most 8, and
// at 18 every further digit 0 (at most 180).
DigitLimits Range180(const int* digits, int index, int context);

// Writes `value` with `format` into a row of `size` characters; a value
// outside low..high is held at the nearer end and one that is not a number
// reads as 0, so the row keeps its width.
void DigitRow_Format(char* row, size_t size, const char* format, double value, double low,
                     double high);

// '+' becomes '-' and anything else '+'.
void Sign_Toggle(char* sign);

// a modulo n in 0 .. n - 1 for any sign of a; 0 when n is not positive.
int Index_Wrap(int a, int n);

// 'u' +1, 'd' -1, anything else 0: digits and signs on screens whose
// 'l' and 'r' move between digits.
int Key_UpDown(char key);
// 'u' and 'r' +1, 'd' and 'l' -1, anything else 0: lists, flags and every
// field of the screens without digit moves.
int Key_Step(char key);
bool Key_IsSideways(char key);

// Moves the focus of configuration screen `screen` by its focus table;
// kEditFocusMoved when the focused field changed, else kEditNothing.
int Editor_MoveFocus(int screen, char key);

// The bytes of an editing record before a key; Effect() tells whether the
// key changed it.
template <typename T> struct EditSnapshot {
    explicit EditSnapshot(const T& value) { std::memcpy(bytes, &value, sizeof(T)); }
    int Effect(const T& now) const {
        // Padding bytes only differ after a whole-record assignment, which is
        // a change anyway; a false "changed" costs one redraw.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        return std::memcmp(bytes, &now, sizeof(T)) != 0 ? kEditValueChanged : kEditNothing;
    }
    unsigned char bytes[sizeof(T)];
};
