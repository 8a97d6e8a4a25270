/*
 * Keeps the table of setting names, the built-in values and the one parser that the file and the
 * command line share. A key found by name goes to ControllerSettings_Set, which checks the text,
 * stores the value and notes its origin. ControllerSettings_Check runs after the last layer and
 * uses those origins to say where two clashing values came from.
 */
#include "ControllerSettings.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BusPins.h"
#include "StatusLink.h"
#include "TouchPatch.h"

// Rows stand in the order of ControllerSettingKey: the lookups turn a row number into a key, and
// messages index the table by key. A new key needs its row at the same position; a row left out at
// the end would hold null pointers, which strcmp can't take.
const ControllerSettingName kControllerSettingNames[kSettingCount] = {
    {"service_address", "--service-address", "service address"},
    {"service_port", "--service-port", "service port"},
    {"gpio_sck", "--gpio-sck", "SCK"},
    {"gpio_mosi", "--gpio-mosi", "MOSI"},
    {"gpio_miso", "--gpio-miso", "MISO"},
    {"gpio_cs_n", "--gpio-cs-n", "CS_N"},
    {"gpio_pd_n", "--gpio-pd-n", "PD_N"},
    {"bitmaps", "--bitmaps", "bitmap folder"},
    {"touch_patch", "--touch-patch", "touch patch file"},
    {"frame_mode", "--frame-mode", "frame mode"},
};

namespace {

// A decimal number of at most nine digits and nothing else; -1 otherwise.
long DecimalOf(const std::string& text) {
    // Nine digits reach at most 999999999, which fits even a 32-bit long, so the loop can't
    // overflow. A sign or a blank is refused, and leading zeros stay decimal: "010" is 10.
    if (text.empty() || text.size() > 9) return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Tells apart a path that can't be examined, one that is no folder and one without permission, so
// that the message fits. The answer holds for the moment of the call only.
bool FolderReadable(const std::string& path, std::string* why) {
    struct stat info = {};
    // stat follows symbolic links, so a link to a folder passes.
    if (stat(path.c_str(), &info) != 0) {
        *why = "cannot use bitmap folder '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = "bitmap folder '" + path + "' is not a folder";
        return false;
    }
    // Listing a folder takes read permission and reaching the files in it takes execute
    // permission. access tests with the real user id, not the effective one.
    if (access(path.c_str(), R_OK | X_OK) != 0) {
        *why = "cannot read bitmap folder '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

ControllerSettings ControllerSettings_Defaults() {
    // The number and flag members have no initializers, so each needs its assignment here. The
    // origins start as empty strings, which ControllerSettings_Check reports as "built-in".
    ControllerSettings s;
    s.serviceAddress = "127.0.0.1";
    s.servicePort = kStatusServicePort;
    s.gpio[0] = kGpioSck;
    s.gpio[1] = kGpioMosi;
    s.gpio[2] = kGpioMiso;
    s.gpio[3] = kGpioCsN;
    s.gpio[4] = kGpioPdN;
    s.bitmaps.clear();
    s.touchPatch = kTouchPatchFile;
    s.everyFrame = false;
    return s;
}

// kSettingCount ends the search and also means "not found", so callers compare with it before
// using the key. The match is exact, including case.
ControllerSettingKey ControllerSettings_FindKey(const char* key) {
    for (int k = 0; k < kSettingCount; ++k)
        if (std::strcmp(kControllerSettingNames[k].key, key) == 0)
            return static_cast<ControllerSettingKey>(k);
    return kSettingCount;
}

ControllerSettingKey ControllerSettings_FindOption(const char* option) {
    for (int k = 0; k < kSettingCount; ++k)
        if (std::strcmp(kControllerSettingNames[k].option, option) == 0)
            return static_cast<ControllerSettingKey>(k);
    return kSettingCount;
}

bool ControllerSettings_Set(ControllerSettings* settings, ControllerSettingKey key,
                            const std::string& value, const std::string& origin, std::string* why) {
    const char* name = kControllerSettingNames[key].line;
    // Each case returns before it writes anything if the value is refused, which is what keeps the
    // settings unchanged on failure. With no default label, a compiler that checks enum switches
    // can point out a key without a case.
    switch (key) {
    case kSettingServiceAddress: {
        // The link connects over IPv4 by number; no name is looked up.
        in_addr address = {};
        // inet_pton returns 1 only for a full four-part address, so "127.1" is refused. The parsed
        // form is dropped and the text itself is stored.
        if (inet_pton(AF_INET, value.c_str(), &address) != 1) {
            *why = "service address '" + value + "' is not an IPv4 address (such as 127.0.0.1)";
            return false;
        }
        settings->serviceAddress = value;
        break;
    }
    case kSettingServicePort: {
        long port = DecimalOf(value);
        // The lower bound also catches the -1 that DecimalOf returns for text that is no number.
        if (port < 1 || port > 65535) {
            *why = "service port '" + value + "' is not a number from 1 to 65535";
            return false;
        }
        settings->servicePort = static_cast<int>(port);
        break;
    }
    case kSettingGpioSck:
    case kSettingGpioMosi:
    case kSettingGpioMiso:
    case kSettingGpioCsN:
    case kSettingGpioPdN: {
        long line = DecimalOf(value);
        if (line < 0 || line > kControllerGpioMax) {
            *why = std::string(name) + " line '" + value + "' is not a GPIO number from 0 to " +
                   std::to_string(kControllerGpioMax);
            return false;
        }
        // Works because the five GPIO keys follow one another in the enum in the order of the
        // array: kSettingGpioMiso is 4 and kSettingGpioSck is 2, so MISO goes to gpio[2].
        settings->gpio[key - kSettingGpioSck] = static_cast<int>(line);
        break;
    }
    case kSettingBitmaps:
        // Empty: back to the working folder.
        if (!value.empty() && !FolderReadable(value, why)) return false;
        // An empty value, as from "--bitmaps=", skips the folder check and so can undo a folder
        // set by an earlier layer.
        settings->bitmaps = value;
        break;
    case kSettingTouchPatch:
        // A missing file is no error here: the start-up says so and goes on
        // without touch, as it does for the built-in name.
        if (value.empty()) {
            *why = "touch patch file is empty";
            return false;
        }
        settings->touchPatch = value;
        break;
    case kSettingFrameMode:
        if (value == "economy") {
            settings->everyFrame = false;
        } else if (value == "every-frame") {
            settings->everyFrame = true;
        } else {
            *why = "frame mode '" + value + "' is neither economy nor every-frame";
            return false;
        }
        break;
    case kSettingCount:
        *why = "no such setting";
        return false;
    }
    // Only accepted values get here. The origin is replaced together with the value, so a later
    // message names the layer that counted.
    settings->origin[key] = origin;
    return true;
}

bool ControllerSettings_Check(const ControllerSettings& settings, std::string* why) {
    // Takes a position in the gpio array, not a key, and shifts it to the matching origin.
    auto where = [&settings](int index) {
        const std::string& origin = settings.origin[kSettingGpioSck + index];
        return origin.empty() ? std::string("built-in") : origin;
    };
    for (int a = 0; a < kControllerGpioCount; ++a)
        for (int b = a + 1; b < kControllerGpioCount; ++b) {
            if (settings.gpio[a] != settings.gpio[b]) continue;
            *why = "GPIO line " + std::to_string(settings.gpio[a]) + " is both " +
                   kControllerSettingNames[kSettingGpioSck + a].line + " (" + where(a) + ") and " +
                   kControllerSettingNames[kSettingGpioSck + b].line + " (" + where(b) + ")";
            return false;
        }
    return true;
}
