#pragma once

// The capture corpus on disk: each capture is an input file and, beside it,
// NAME.expect with what replaying it must produce.  The runner compares the
// replay's text with the expected file; with MARLUNE_CAPTURES_UPDATE=1 in
// the environment it writes the text there instead.

#include <ostream>
#include <string>
#include <vector>

struct Capture {
    std::string kind;  // folder under tests/captures: demo, link, pages
    std::string name;  // file name without its extension
    std::string input; // path of the input file
    std::string expectPath;
};

// The captures of one folder whose input ends in `extension`, sorted by name;
// the folder is tests/captures/KIND, or $MARLUNE_CAPTURES_DIR/KIND when set.
std::vector<Capture> Captures_List(const std::string& kind, const std::string& extension);

bool Captures_ReadFile(const std::string& path, std::string* text);

// Empty when `actual` equals the expected file (or was written in update
// mode); otherwise a message naming the capture and the first line that
// differs, with both versions of it.
std::string Captures_Check(const Capture& capture, const std::string& actual);

// Name usable as a test name: letters and digits, others as '_'.
std::string Captures_TestName(const Capture& capture);

// How gtest shows a capture parameter: its folder and name.
void PrintTo(const Capture& capture, std::ostream* out);
