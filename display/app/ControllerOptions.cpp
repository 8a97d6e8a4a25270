/*
 * Works out what the controller should do and with which settings, in two passes. The first walks
 * the arguments, answers help and version, and only collects the options. The second fills the
 * settings layer by layer, each overwriting the one before, and checks the combined result at the
 * end. The settings stay untouched unless the first pass gets through all arguments.
 */
#include "ControllerOptions.h"

#include <cstring>
#include <vector>

#include "ControllerSettingsFile.h"

namespace {

// An option waits here until the file has been read; applied at once, it would be overwritten by
// the file.
struct GivenOption {
    ControllerSettingKey key;
    std::string option;
    std::string value;
};

} // namespace

ControllerCommand ControllerOptions_Resolve(int argc, const char* const* argv,
                                            const char* defaultFile, const char* frameModeVariable,
                                            ControllerSettings* settings, std::string* message) {
    // Every argument is looked at before any file is read: --help and
    // --version answer whatever the settings hold.
    std::vector<GivenOption> given;
    std::string configFile;
    bool configGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return kControllerHelp;
        if (arg == "--version") return kControllerVersion;
        // An empty argument ends up here too: arg[0] is then the string's terminating null, so it
        // is reported as unexpected. A bare "--" gets past this test and fails the option lookup
        // below.
        if (arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
            *message = (arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg;
            return kControllerBadArgument;
        }
        // Only the first '=' splits, so "--bitmaps=/a=b" gives the value "/a=b". Without one, find
        // returns npos and substr takes the whole argument.
        size_t equals = arg.find('=');
        const std::string option = arg.substr(0, equals);
        const bool isConfig = option == "--config";
        ControllerSettingKey key = ControllerSettings_FindOption(option.c_str());
        if (!isConfig && key == kSettingCount) {
            *message = "unknown option " + option;
            return kControllerBadArgument;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken as the value whatever it looks like, and the increment
            // keeps the loop from reading it again as an option.
            value = argv[++i];
        } else {
            *message = "missing value after " + option;
            return kControllerBadArgument;
        }
        if (isConfig) {
            configFile = value;
            configGiven = true;
        } else {
            given.push_back(GivenOption{key, option, value});
        }
    }

    *settings = ControllerSettings_Defaults();
    // A file named by --config replaces the default one, and configGiven also makes it required.
    const char* file = configGiven ? configFile.c_str() : defaultFile;
    if (file != nullptr && !ControllerSettingsFile_Read(file, configGiven, settings, message))
        return kControllerBadSetting;
    std::string why;
    // The variable came first; it still selects the every-frame loop, and
    // any other value of it leaves the mode as it is.
    if (frameModeVariable != nullptr && std::strcmp(frameModeVariable, "every-frame") == 0)
        ControllerSettings_Set(settings, kSettingFrameMode, frameModeVariable, "MARLUNE_FRAME_MODE",
                               &why);
    // Applied in command-line order, so the last of a repeated option wins.
    for (const GivenOption& g : given) {
        if (!ControllerSettings_Set(settings, g.key, g.value, g.option, &why)) {
            *message = g.option + ": " + why;
            return kControllerBadSetting;
        }
    }
    // Clashes are looked for only now because a layer may pass through one: a file can give SCK
    // the number MISO has by default, and an option can then move MISO away.
    if (!ControllerSettings_Check(*settings, &why)) {
        *message = why;
        return kControllerBadSetting;
    }
    return kControllerRun;
}
