// The controller's command line: --help, --version, --config FILE and one
// option per setting ("--gpio-sck N" or "--gpio-sck=N").  The settings are
// the built-in values, then the file's, then MARLUNE_FRAME_MODE=every-frame,
// then the options'.  Nothing here touches a line, a socket or the bus lock.
#pragma once

#include <string>

#include "ControllerSettings.h"

enum ControllerCommand {
    kControllerRun,
    kControllerHelp,
    kControllerVersion,
    kControllerBadArgument, // unknown option, missing value: print the usage too
    kControllerBadSetting,  // a value, the file, or settings that disagree
};

// `defaultFile` is read when no --config names one, and may be missing;
// `frameModeVariable` is the value of MARLUNE_FRAME_MODE (nullptr when
// unset).  For the two bad results, `message` holds the line to print
// (without the program's name).
ControllerCommand ControllerOptions_Resolve(int argc, const char* const* argv,
                                            const char* defaultFile, const char* frameModeVariable,
                                            ControllerSettings* settings, std::string* message);
