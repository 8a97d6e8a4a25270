/*
 * Shows an integer as decimal or hexadecimal text. Render fetches the value and format through
 * callbacks, writes the text into the record's own buffer and draws it from there, so the text is
 * rebuilt at each render.
 */
#include "IntDisplay.h"

#include <cstdio>

#include "KindIds.h"
#include "Properties.h"
#include "RenderSlots.h"
#include "ValueText.h"

namespace {

int32_t ZeroValue(void*) {
    return 0;
}

void Render(Widget* w) {
    IntDisplay* display = reinterpret_cast<IntDisplay*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(display->theme(owner));
    IntDisplay_Format(display->text, sizeof display->text, display->value(owner),
                      display->hexadecimal(owner) != 0, display->digits(owner));
    ValueText_Draw(w, theme, display->font(owner), display->text);
    Widget_DefaultRender(w);
}

} // namespace

void IntDisplay_Format(char* out, int size, int32_t value, bool hexadecimal, int digits) {
    // Eight hexadecimal digits hold any 32-bit value; more would only pad.
    if (digits > 8) digits = 8;
    if (!hexadecimal) {
        std::snprintf(out, static_cast<size_t>(size), "%d", static_cast<int>(value));
    } else if (digits > 0) {
        // The digit count is a minimum: 255 with 4 digits gives 0x00FF, while 0x12345 with 2 keeps
        // its five. Negative values show their 32-bit pattern, so -1 is 0xFFFFFFFF. Text too long
        // for the buffer is cut and still terminated.
        std::snprintf(out, static_cast<size_t>(size), "0x%0*X", digits,
                      static_cast<unsigned>(value));
    } else {
        std::snprintf(out, static_cast<size_t>(size), "0x%X", static_cast<unsigned>(value));
    }
}

void IntDisplay_Init(IntDisplay* display) {
    ValueText_InitDisplay(display, kKindIntDisplay, &kRenderSlots<Render>);
    display->value = ZeroValue;
    display->hexadecimal = prop::Zero;
    display->digits = prop::Zero;
}
