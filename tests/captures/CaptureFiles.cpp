/*
 * Pairs each recorded input in a folder with the expected file beside it, and settles a replay's
 * text against that file. Captures_List derives both paths from a directory entry, the caller
 * replays the input, and Captures_Check then compares the text or, in update mode, overwrites the
 * file with it. Both environment variables are read anew on each call, so a test can change them
 * while the process runs.
 */
#include "CaptureFiles.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char kUpdateVariable[] = "MARLUNE_CAPTURES_UPDATE";

// Unset, empty and exactly "0" mean off; any other value, "00" or "no" included, turns rewriting
// on.
bool UpdateMode() {
    const char* value = std::getenv(kUpdateVariable);
    return value && *value && std::string(value) != "0";
}

// The line ends are dropped, so "a\nb" and "a\nb\n" both give {a, b}; Captures_Check has to tell
// those two apart itself.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

std::vector<Capture> Captures_List(const std::string& kind, const std::string& extension) {
    std::vector<Capture> out;
    // MARLUNE_CAPTURES_DIR replays another corpus of the same layout (a
    // recording downloaded from the live view, before it joins this one).
    const char* other = std::getenv("MARLUNE_CAPTURES_DIR");
    const std::string folder =
        (other && *other ? std::string(other)
                         : std::string(MARLUNE_SOURCE_DIR) + "/tests/captures") +
        "/" + kind;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as one without matching files.
    if (!dir) return out;
    while (dirent* entry = readdir(dir)) {
        std::string file = entry->d_name;
        // The size test comes first so that the subtraction cannot wrap below zero; "<=" also
        // skips a file named just ".demo", whose capture name would be empty.
        if (file.size() <= extension.size() ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        Capture c;
        c.kind = kind;
        c.name = file.substr(0, file.size() - extension.size());
        c.input = folder;
        c.input += "/" + file;
        c.expectPath = folder;
        c.expectPath += "/" + c.name + ".expect";
        out.push_back(c);
    }
    closedir(dir);
    // readdir promises no order, and the order of the list becomes the order of the tests.
    std::sort(out.begin(), out.end(),
              [](const Capture& a, const Capture& b) { return a.name < b.name; });
    return out;
}

bool Captures_ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

std::string Captures_Check(const Capture& capture, const std::string& actual) {
    const std::string label = "capture " + capture.kind + "/" + capture.name;
    if (UpdateMode()) {
        std::ofstream out(capture.expectPath, std::ios::binary);
        out << actual;
        return out ? std::string() : label + ": cannot write " + capture.expectPath;
    }
    std::string expected;
    if (!Captures_ReadFile(capture.expectPath, &expected))
        return label + ": no expected file " + capture.expectPath + " (create it with " +
               kUpdateVariable + "=1)";
    // The verdict is on the whole text, byte for byte; splitting into lines serves only the
    // message.
    if (expected == actual) return std::string();

    const std::vector<std::string> want = Lines(expected), got = Lines(actual);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::ostringstream message;
    message << label << ": differs from " << capture.kind << "/" << capture.name
            << ".expect at line " << i + 1
            << "\n  expected: " << (i < want.size() ? want[i] : "(end of file)")
            << "\n  actual:   " << (i < got.size() ? got[i] : "(end of output)")
            << "\n  (after a reviewed change, rewrite with " << kUpdateVariable << "=1)";
    if (i == want.size() && i == got.size()) message << "\n  (only the final line end differs)";
    return message.str();
}

std::string Captures_TestName(const Capture& capture) {
    std::string name = capture.kind + "_" + capture.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void PrintTo(const Capture& capture, std::ostream* out) {
    *out << capture.kind << "/" << capture.name;
}
