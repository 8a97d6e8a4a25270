// Test resets of the application core: one call puts every file-scope state
// of display/app back to its start value, so that a test starts from a known
// state whatever the tests before it did.
#pragma once

// Stops the status link and resets its settings, zero-fills liveState,
// frameState and the editor values, and resets the navigation and its
// one-second tick.  Tests that want the state record's start values call
// StatusState_Reset afterwards, as the link does when it connects.
void AppCore_ResetForTest();
