#pragma once

// The steps every status page's refresh shares: nothing while the page is
// hidden, the status icon first, then each value printed or copied into a
// static buffer of its own and shown through its text slot.

#include <cstddef>

#include "Page.h"

constexpr int kStatusIconCell = 0;
constexpr size_t kStatusTextSize = 32; // 31 characters and the NUL
using StatusText = char[kStatusTextSize];

// False while the page is inactive; otherwise sets its status icon from
// `iconValue` and returns true.
bool StatusPage_Begin(Page* page, int iconValue);

// Prints into `buffer` (cut to size - 1 characters) and returns it.
const char* StatusText_Print(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Prints or copies into texts[slot], points the slot at it and runs the
// label's update.
void StatusPage_Print(Page* page, StatusText* texts, int slot, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void StatusPage_Copy(Page* page, StatusText* texts, int slot, const char* text);
