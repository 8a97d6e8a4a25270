/*
 * Carries the steps the status pages share: test whether the page is shown, set its icon, then
 * print or copy each value into the caller's buffer for that slot.
 */
#include "StatusPageText.h"

#include <cstdarg>
#include <cstdio>

#include "ScreenBitmaps.h"

bool StatusPage_Begin(Page* page, int iconValue) {
    if (!Page_IsActive(page)) return false;
    Page_SetIcon(page, kStatusIconCell, StatusIcon_Select(iconValue));
    return true;
}

const char* StatusText_Print(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return buffer;
}

void StatusPage_Print(Page* page, StatusText* texts, int slot, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(texts[slot], kStatusTextSize, format, args);
    va_end(args);
    Page_SetText(page, slot, texts[slot]);
}

void StatusPage_Copy(Page* page, StatusText* texts, int slot, const char* text) {
    // Stops at the bound even where the source has no NUL there.
    size_t n = 0;
    // Counting n + 1 against the size keeps one byte free: with 32 bytes at most 31 characters are
    // copied and the NUL lands at index 31 or before.
    for (; n + 1 < kStatusTextSize && text[n] != '\0'; ++n)
        texts[slot][n] = text[n];
    texts[slot][n] = '\0';
    Page_SetText(page, slot, texts[slot]);
}
