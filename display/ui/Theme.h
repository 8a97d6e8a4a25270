// Colour sets shared by the widgets; the current theme's background clears
// every frame.
#pragma once

#include <cstdint>

struct Theme {
    uint32_t background;
    uint32_t raisedFace;
    uint32_t text;
    uint32_t controlText;
    uint32_t secondary; // also the sunken panel face
    uint32_t primary;
};

// The framework's own colours; other colour sets belong to the screens.
extern const Theme Theme_Default;

// Makes the theme current (none: the framework default) and keeps its
// background for the frame loop.
void Theme_SetCurrent(const Theme* theme);
const Theme* Theme_Current();
uint32_t Theme_ClearColor();
// The theme a widget uses: its own when given, else the current one.
inline const Theme* Theme_OrCurrent(const Theme* theme) {
    return theme ? theme : Theme_Current();
}
