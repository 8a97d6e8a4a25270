// Places every active child at its local position relative to the layout.
#pragma once

#include "Widget.h"

struct FixedLayout {
    Widget base;
};

void FixedLayout_Init(FixedLayout* layout);
void FixedLayout_Update(Widget* w);
