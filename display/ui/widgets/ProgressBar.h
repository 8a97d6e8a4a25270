// Co-processor progress bar; the shown value never runs past the range.
#pragma once

#include "Theme.h"
#include "Widget.h"

struct ProgressBar {
    Widget base;
    const Theme* (*theme)(void* owner);
    int (*value)(void* owner);
    int (*range)(void* owner);
};

void ProgressBar_Init(ProgressBar* bar);
