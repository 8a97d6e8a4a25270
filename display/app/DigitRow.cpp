/*
 * Edits numbers digit by digit, where the earlier digits decide how far a later one may go. A step
 * changes one digit and then repairs those to its right; the DigitText functions do the same on a
 * text by copying its digits out and back. The remaining helpers format rows, map keys to steps
 * and move the focus held in the shared navigation state.
 */
#include "DigitRow.h"

#include <cmath>
#include <cstdio>

#include "FocusTables.h"
#include "NavigationState.h"

namespace {

// Wraps to the opposite end instead of stopping at the nearer one, however far the value is out:
// within 0..8, 9 becomes 0 and -1 becomes 8.
int Fit(int value, DigitLimits limits) {
    if (value > limits.high) return limits.low;
    if (value < limits.low) return limits.high;
    return value;
}

int DigitOf(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

} // namespace

void Digits_Fit(int* digits, int count, int first, DigitRangeFn range, int context) {
    // Has to run from left to right, because each range is worked out from digits that have
    // already been fitted.
    for (int i = first < 0 ? 0 : first; i < count; ++i)
        digits[i] = Fit(digits[i], range(digits, i, context));
}

// Nothing carries to the left. With Range180, raising the tens of 179 gives 8, the units may then
// only be 0, and the result is 180; raising them again wraps the tens to 0 and gives 100.
void Digits_Step(int* digits, int count, int index, int delta, DigitRangeFn range, int context) {
    if (index < 0 || index >= count) return;
    digits[index] = Fit(digits[index] + delta, range(digits, index, context));
    Digits_Fit(digits, count, index + 1, range, context);
}

namespace {

// Reads the digits of `number` out of `text`, lets `change` work on them and
// writes them back.
template <typename Change> void OnDigits(char* text, const DigitText& number, Change change) {
    // Digits past kDigitTextMax are neither read nor written, which keeps the local array within
    // bounds.
    int count = number.count < kDigitTextMax ? number.count : kDigitTextMax;
    int digits[kDigitTextMax];
    for (int i = 0; i < count; ++i)
        digits[i] = DigitOf(text[number.positions[i]]);
    change(digits, count);
    // Each position gets a digit character, even where the text held a blank. The ranges have to
    // stay within 0..9 for this to give one.
    for (int i = 0; i < count; ++i)
        text[number.positions[i]] = static_cast<char>('0' + digits[i]);
}

} // namespace

void DigitText_Step(char* text, const DigitText& number, int index, int delta, int context) {
    OnDigits(text, number, [&](int* digits, int count) {
        Digits_Step(digits, count, index, delta, number.range, context);
    });
}

void DigitText_Fit(char* text, const DigitText& number, int context) {
    OnDigits(text, number,
             [&](int* digits, int count) { Digits_Fit(digits, count, 0, number.range, context); });
}

DigitLimits Range180(const int* digits, int index, int) {
    if (index == 0) return {0, 1};
    if (index == 1) return {0, digits[0] == 1 ? 8 : 9};
    return {0, digits[0] == 1 && digits[1] == 8 ? 0 : 9};
}

void DigitRow_Format(char* row, size_t size, const char* format, double value, double low,
                     double high) {
    // Has to come first: comparisons with NaN are false, so it would slip through both limits. The
    // 0 is then held to low..high like any other value.
    if (std::isnan(value)) value = 0;
    if (value < low) value = low;
    if (value > high) value = high;
    std::snprintf(row, size, format, value);
}

void Sign_Toggle(char* sign) {
    *sign = *sign == '+' ? '-' : '+';
}

int Index_Wrap(int a, int n) {
    if (n <= 0) return 0;
    // The remainder takes the sign of a in C++: -1 % 5 is -1, and adding 5 gives 4.
    int r = a % n;
    return r < 0 ? r + n : r;
}

int Key_UpDown(char key) {
    return key == 'u' ? 1 : key == 'd' ? -1 : 0;
}

int Key_Step(char key) {
    return key == 'u' || key == 'r' ? 1 : key == 'd' || key == 'l' ? -1 : 0;
}

bool Key_IsSideways(char key) {
    return key == 'l' || key == 'r';
}

int Editor_MoveFocus(int screen, char key) {
    // A reference, so the assignment below updates the shared navigation state directly.
    int& focus = navigation.focusIndex[screen];
    int moved = FocusTable_Move(screen, focus, key);
    if (moved == focus) return kEditNothing;
    focus = moved;
    return kEditFocusMoved;
}
