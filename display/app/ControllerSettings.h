// What the display controller is told at start: the service it connects to,
// the five bus lines, where the page bitmaps and the touch patch are, and
// the frame mode.  Each setting has a key in the configuration file and an
// option on the command line; both go through ControllerSettings_Set, so a
// value means the same wherever it is given.
#pragma once

#include <array>
#include <string>

enum ControllerSettingKey {
    kSettingServiceAddress,
    kSettingServicePort,
    kSettingGpioSck,
    kSettingGpioMosi,
    kSettingGpioMiso,
    kSettingGpioCsN,
    kSettingGpioPdN,
    kSettingBitmaps,
    kSettingTouchPatch,
    kSettingFrameMode,
    kSettingCount,
};

// The five lines in key order (kSettingGpioSck first).
constexpr int kControllerGpioCount = 5;
// The sysfs numbers a setting may name.
constexpr int kControllerGpioMax = 9999;

struct ControllerSettings {
    std::string serviceAddress; // IPv4, dotted
    int servicePort;
    int gpio[kControllerGpioCount]; // SCK, MOSI, MISO, CS_N, PD_N
    std::string bitmaps;            // empty: the working folder
    std::string touchPatch;         // relative paths start in the working folder
    bool everyFrame;
    // Where each value came from ("FILE:LINE" or "--option"); empty for a
    // built-in default.  Named by the checks across settings.
    std::array<std::string, kSettingCount> origin;
};

struct ControllerSettingName {
    const char* key;    // in the file
    const char* option; // on the command line
    const char* line;   // in messages: "SCK", "service port" ...
};
extern const ControllerSettingName kControllerSettingNames[kSettingCount];

// The built-in values: what the program did before it had settings.
ControllerSettings ControllerSettings_Defaults();

// The key of a file key or of an option ("--gpio-sck"); kSettingCount when
// there is none.
ControllerSettingKey ControllerSettings_FindKey(const char* key);
ControllerSettingKey ControllerSettings_FindOption(const char* option);

// Parses `value` for `key` into `settings`, with `origin` kept for later
// messages.  false with the reason in `why` (no origin in it) when the value
// is not one the key takes; `settings` is then unchanged.  A bitmap folder
// must be a folder this process can list and read.
bool ControllerSettings_Set(ControllerSettings* settings, ControllerSettingKey key,
                            const std::string& value, const std::string& origin, std::string* why);

// The checks across settings: no bus line given twice.  false with the
// message (naming where both values came from) in `why`.
bool ControllerSettings_Check(const ControllerSettings& settings, std::string* why);
