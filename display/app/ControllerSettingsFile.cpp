/*
 * Loads the configuration file whole, then splits it into lines and hands each key and value to
 * ControllerSettings_Set. Reading stops at the first bad line, and the message carries its file
 * and line number. The same "FILE:LINE" text is stored as the origin of each accepted value, for
 * the later check across settings.
 */
#include "ControllerSettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// '\r' counts as a blank, so files with Windows line ends read the same.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone has to leave here, since substr would throw on a start of npos.
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The lines of the file; false with errno set when it cannot be read.
bool ReadLines(std::FILE* file, std::string* why, const char* path, std::string* all) {
    char chunk[512];
    size_t n;
    // The size is tested after each chunk, so memory use stays within one chunk of the limit even
    // for an endless input.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        all->append(chunk, n);
        // A settings file is a few lines; anything this large is not one.
        if (all->size() > 65536) {
            *why = std::string(path) + ": more than 64 KiB, not a settings file";
            return false;
        }
    }
    // fread returns 0 at the end of the file as well as on an error; only ferror tells them apart.
    if (std::ferror(file)) {
        *why = std::string("cannot read ") + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// "FILE:LINE: reason" into `why`; false for the caller to return.
bool Fail(std::string* why, const std::string& where, const std::string& reason) {
    *why = where;
    *why += ": ";
    *why += reason;
    return false;
}

} // namespace

// Lines before a bad one have already been applied when this returns false, so the caller
// shouldn't go on with those settings.
bool ControllerSettingsFile_Read(const char* path, bool required, ControllerSettings* settings,
                                 std::string* why) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        // Only absence is excused: an optional file that exists but can't be opened is still an
        // error.
        if (errno == ENOENT && !required) return true;
        *why = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info = {};
    // Linux lets fopen open a folder for reading, so the type is checked here, on the open file
    // rather than on the path.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        *why = std::string(path) + " is not a regular file";
        return false;
    }
    std::string text;
    bool ok = ReadLines(file, why, path, &text);
    std::fclose(file);
    if (!ok) return false;

    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line needs no newline. In "a=1\nb=2" the second search finds nothing, end
        // becomes 7, and start = 8 ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = std::string(path) + ":" + std::to_string(number);
        // The first '=' splits, so the value may contain more of them. An empty value is passed on
        // for ControllerSettings_Set to judge.
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return Fail(why, where, "expected 'key = value', got '" + line + "'");
        }
        const std::string key = Trimmed(line.substr(0, equals));
        const std::string value = Trimmed(line.substr(equals + 1));
        ControllerSettingKey k = ControllerSettings_FindKey(key.c_str());
        if (k == kSettingCount) {
            return Fail(why, where, "unknown key '" + key + "'");
        }
        std::string reason;
        if (!ControllerSettings_Set(settings, k, value, where, &reason)) {
            return Fail(why, where, reason);
        }
    }
    return true;
}
