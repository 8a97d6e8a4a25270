// The option marks: a bevelled mark, filled while selected, with a caption to
// its right; square for CheckOption, round for OptionButton. A tap is
// reported to the owner, which decides the selection. The two kinds share
// this record and one implementation (OptionLooks.cpp); they differ only in
// their kind id and the mark drawn.
#pragma once

#include "Theme.h"
#include "Touch.h"
#include "Widget.h"

struct OptionRecord {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*font)(void* owner);
    const char* (*caption)(void* owner);
    int (*selected)(void* owner);
    void (*onTap)(void* owner);
    TouchTag touch;
};
