// The program's version record and the version string derived from it.
#pragma once

#include <cstddef>

// XML text naming the program, product and version ("major,minor,kind,build").
extern const char* const kQuillonVersionText;

// 0, -1 (no <versionnumber> element) or -2 (not four numbers).
int get_version_number(int* major, int* minor, int* releaseKind, int* build);
// As get_version_number, over any version text (for tests and tools).
int get_version_number_from(const char* versionText, int* major, int* minor, int* releaseKind,
                            int* build);

// "%d.%02d" of major and minor, then the release-kind suffix ("#u%d" for a
// non-zero build of kind 0, "#a%02d", "#b%02d", "#rc%02d").  0, the codes
// above, or -3 when the text does not fit in size bytes.
int get_version_string(char* buffer, size_t size);
int get_version_string_from(const char* versionText, char* buffer, size_t size);
