// The converter's command line.
#pragma once

#include <cstdio>

#include "ConvertSettings.h"

// Reads the arguments in order into *settings.  Returns CONVERT_OK or the
// exit status of the first error, after printing its message and the usage
// text on err.  "-l" stops the reading at once (settings->listMessages).
// From the second "-z" on, each prints "echo to stderr" on out.
int ConvertCommandLine_Parse(int argc, const char* const* argv, ConvertSettings* settings,
                             FILE* out, FILE* err);

void ConvertCommandLine_PrintUsage(FILE* err);
