#pragma once

#include "DisplayState.h"

// Puts liveState to its start values and marks it changed, so the first
// snapshot after connecting copies them.  Fields without a start value,
// array entries beyond the first and port settings 10..13 keep their
// contents.  Takes stateLock.
void StatusState_Reset();

// Sets the changed mark of a record.  The snapshot reads the mark without a
// lock, so the store is atomic; callers writing liveState hold stateLock.
void StatusState_MarkUpdated(DisplayState* state);

// Reads the changed mark without a lock (the snapshot's fast path).
int StatusState_IsUpdated(const DisplayState* state);
