/*
 * Turns a double into text in the record's own buffer at each render and hands it to
 * ValueText_Draw. NumberDisplay_Format does the conversion and needs no widget; the callbacks for
 * value, width, precision and padding are asked just before it.
 */
#include "NumberDisplay.h"

#include <cstdio>

#include "KindIds.h"
#include "Properties.h"
#include "RenderSlots.h"
#include "ValueText.h"

namespace {

double ZeroValue(void*) {
    return 0.0;
}
int Two(void*) {
    return 2;
}

int Clamp(int v, int low, int high) {
    return v < low ? low : (v > high ? high : v);
}

void Render(Widget* w) {
    NumberDisplay* display = reinterpret_cast<NumberDisplay*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(display->theme(owner));
    NumberDisplay_Format(display->text, sizeof display->text, display->value(owner),
                         display->width(owner), display->precision(owner),
                         display->zeroPad(owner) != 0);
    ValueText_Draw(w, theme, display->font(owner), display->text);
    Widget_DefaultRender(w);
}

} // namespace

void NumberDisplay_Format(char* out, int size, double value, int width, int precision,
                          bool zeroPad) {
    // Bounded so that a stray property cannot ask for pages of padding; a
    // text longer than the buffer is cut like every other text.
    width = Clamp(width, 0, 24);
    precision = Clamp(precision, 0, 9);
    // 3.14159 with width 8 and precision 2 gives 00003.14 with zeros, and four blanks before 3.14
    // without. The blank flag in the second format also keeps a column for the sign: at width 0
    // the text is a blank and 3.14, while -3.14 gets no blank.
    std::snprintf(out, static_cast<size_t>(size), zeroPad ? "%0*.*f" : "% *.*f", width, precision,
                  value);
}

void NumberDisplay_Init(NumberDisplay* display) {
    ValueText_InitDisplay(display, kKindNumberDisplay, &kRenderSlots<Render>);
    display->value = ZeroValue;
    display->width = prop::Zero;
    display->precision = Two;
    display->zeroPad = prop::Zero;
}
