#pragma once

// Tests only: every file-scope state of the widget framework and the
// graphics layer below it back to its start value: freed widgets released,
// no timers, an empty allocator, no bitmap handles, the default theme, no
// font heights, an idle frame loop with no application (see Gfx_ResetForTest).
void Ui_ResetForTest();
