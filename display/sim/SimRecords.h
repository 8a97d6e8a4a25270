// Records of the -sim program for the end-to-end tests: every status line the
// link hands to the parser, and every GPIO line opened and released.
#pragma once

#include <string>

// Writes each dispatched status line, as received, to `path` and then
// dispatches it.  False when the file cannot be written.
bool SimRecords_StartLineLog(const std::string& path);

// Writes "open N" and "release N" lines to `path` for every GPIO line the
// program opens or releases, with write(2) only, so that the releases made
// in a signal handler are recorded too.  Call after SimWire_Reset.
bool SimRecords_StartWireLog(const std::string& path);
