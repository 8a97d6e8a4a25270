#pragma once

// Tests only: every file-scope state of the graphics layer back to its start
// value (no context, frame 0, empty state cache with caching on, no touch
// tags, no animation owner, frame buffer off and empty).  The caller sets its context afterwards.
void Gfx_ResetForTest();
