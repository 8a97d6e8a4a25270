#pragma once

// The screen set as a whole: which page is visible, and the per-frame copy of
// the status values into the pages.

#include "AppObject.h"
#include "DisplayState.h"
#include "NavigationState.h"
#include "Page.h"
#include "ScreenSet.h"

inline Page* Screens_Page(AppObject* app, ScreenSlot slot) {
    return Page_Of(app->pages[slot]);
}

// Makes the right pages active for the navigation state and infoScreenShown
// (a saverPhase of 4 or more is first reset to 0).
void Screens_ApplyVisibility(AppObject* app, NavigationState* nav, const DisplayState& state);

// Copies frameState's values into the pages; run in frames with a new copy.
void Screens_Refresh(AppObject* app, const DisplayState& state, const NavigationState& nav);

// The refresh of the open configuration page (nothing when none is open).
void ConfigPage_Refresh(AppObject* app, const DisplayState& state, const NavigationState& nav);
