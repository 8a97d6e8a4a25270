/*
 * Turns the program's embedded XML version record into four integers and then into a display
 * string. The number parser finds the version tag in a text and reads the integers after it; the
 * string builder calls that parser, passes its error codes on and picks a suffix by release kind.
 * The shorter entry points run the same code on the built-in record, which is constant.
 */
#include "versionstrings.h"

#include <cstdio>
#include <cstring>

const char* const kQuillonVersionText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<version>\n"
    "  <program>QuillonConvert</program>\n"
    "  <product>Marlune GNSS receiver unit</product>\n"
    "  <comment>Converts Quillon messages between Binary and ASCII</comment>\n"
    "  <versionnumber>1,12,2,04</versionnumber>\n"
    "</version>\n";

int get_version_number_from(const char* versionText, int* major, int* minor, int* releaseKind,
                            int* build) {
    static const char kTag[] = "<versionnumber>";
    const char* element = std::strstr(versionText, kTag);
    if (element == nullptr) return -1;
    // The sizeof counts the terminating null, hence the minus one to land just past the tag. %d
    // reads decimal, so "04" gives 4.
    if (std::sscanf(element + sizeof kTag - 1, "%d,%d,%d,%d", major, minor, releaseKind, build) !=
        4)
        return -2;
    return 0;
}

int get_version_number(int* major, int* minor, int* releaseKind, int* build) {
    return get_version_number_from(kQuillonVersionText, major, minor, releaseKind, build);
}

int get_version_string_from(const char* versionText, char* buffer, size_t size) {
    int major = 0, minor = 0, kind = 0, build = 0;
    const int status = get_version_number_from(versionText, &major, &minor, &kind, &build);
    if (status != 0) return status;
    // Three ints of at most 11 characters plus "." and "#rc" come to 37, so nothing is truncated
    // and n is the true length.
    char text[64];
    int n = std::snprintf(text, sizeof text, "%d.%02d", major, minor);
    // The built-in 1,12,2,04 takes case 2 and yields "1.12#b04".
    switch (kind) {
    case 0:
        if (build != 0) n += std::snprintf(text + n, sizeof text - n, "#u%d", build);
        break;
    case 1:
        n += std::snprintf(text + n, sizeof text - n, "#a%02d", build);
        break;
    case 2:
        n += std::snprintf(text + n, sizeof text - n, "#b%02d", build);
        break;
    case 3:
        n += std::snprintf(text + n, sizeof text - n, "#rc%02d", build);
        break;
    default:
        break;
    }
    // "1.12#b04" needs size 9 with its terminator; on -3 the buffer is left untouched.
    if (static_cast<size_t>(n) + 1 > size) return -3;
    std::memcpy(buffer, text, static_cast<size_t>(n) + 1);
    return 0;
}

int get_version_string(char* buffer, size_t size) {
    return get_version_string_from(kQuillonVersionText, buffer, size);
}
