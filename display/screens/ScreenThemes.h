#pragma once

// The colour sets of the pages.

#include "Theme.h"

extern const Theme blackTheme;    // titles and page backgrounds
extern const Theme captionTheme;  // caption bars
extern const Theme selectedTheme; // the focused field of a configuration page
