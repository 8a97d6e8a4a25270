#pragma once

// The navigation state machine: keys forwarded by the service and the passing
// seconds decide between the screen saver, the menu of status pages, the
// configuration screens and edit mode.  The effects on the pages (applying
// the visibility, refreshing the open configuration page) are hooks, called
// at the moments the rules name, so that this logic needs no widgets.

#include "DisplayState.h"
#include "NavigationState.h"

struct NavigationHooks {
    void (*showPages)(void* context);     // visibility + "@current_screen"
    void (*refreshConfig)(void* context); // refresh of the open configuration page
    void* context;
};

// Menu entries: left and right neighbours (-1 none), and the configuration
// screen "o" opens (-1 none; entry 0 opens the base station screen instead
// of the position screen unless the unit is a rover).
struct MenuEntry {
    int8_t left, right, up, down;
    int8_t opens;
};
extern const MenuEntry kMenuTable[kMenuEntryCount];

// Whether entry may be selected with the status received so far.
bool Menu_EntryAvailable(int entry, const DisplayState& state);
// The entry reached from `entry` by a key, skipping unavailable entries;
// `entry` itself when the table leads nowhere first.
int Menu_Move(int entry, char key, const DisplayState& state);
// The configuration screen the entry opens, or -1.
int Menu_ConfigFor(int entry, const DisplayState& state);

// One frame's key handling (frames with a new status copy only): the first
// character of state->pendingKey, cleared once handled.  infoPageActive is
// whether the information page is active now.
void Navigation_HandleKey(DisplayState* state, bool infoPageActive, const NavigationHooks& hooks);

// The one-second countdowns of the screen saver.  Runs once per elapsed
// second of `nowMs`; a call within the same second as the last does nothing.
void Navigation_SecondTick(uint32_t nowMs, const DisplayState& state, const NavigationHooks& hooks);
// Forgets the second of the last tick (start-up and tests).
void Navigation_ResetSecondTick();
