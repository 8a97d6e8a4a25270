// The controller's configuration file: "key = value" lines; blank lines and
// lines whose first non-blank character is '#' are skipped.  Blanks around
// the key and the value are dropped; the value is the rest of the line, so
// a path may hold '#' or blanks.  A key given twice keeps its last value.
#pragma once

#include <string>

#include "ControllerSettings.h"

constexpr const char* kControllerSettingsFile = "/etc/marlune/display.conf";

// Reads `path` into `settings`.  A file that does not exist is skipped when
// `required` is false (the built-in file is optional).  false with a message
// naming the file and, for a bad line, its number, in `why`.
bool ControllerSettingsFile_Read(const char* path, bool required, ControllerSettings* settings,
                                 std::string* why);
