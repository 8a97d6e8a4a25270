/*
 * Splits the recording into lines, checks those that are not blank or comments for a kind, a time
 * and a text, and turns the sent ones into steps. An open group is the last element of the output
 * vector, so a line either extends that element or appends a new one.
 */
#include "TrafficReplay.h"

#include <cstdlib>
#include <sstream>

namespace {

// Four characters become one byte: \x41 gives 'A'. A sequence cut short by the end of the text is
// copied as it stands.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

bool TrafficReplay_Parse(const std::string& text, std::vector<ReplayStep>* steps,
                         std::string* error) {
    steps->clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool grouping = false; // the last step is a group still open for lines
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        char* end = nullptr;
        const std::string msText =
            first == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
        const long ms = std::strtol(msText.c_str(), &end, 10);
        // The empty check is needed because strtol on an empty string also stops at the NUL and
        // would pass as 0.
        if (second == std::string::npos || msText.empty() || *end != '\0') {
            *error = "line " + std::to_string(number) + ": expected \"KIND MS TEXT\"";
            return false;
        }
        const std::string kind = line.substr(0, first);
        // Leaves the group open, so sent lines on both sides of a command can share a step.
        if (kind == "command" || kind == "link") continue;
        if (kind != "sent") {
            *error = "line " + std::to_string(number) + ": unknown kind \"" + kind + "\"";
            return false;
        }
        const std::string status = Unescape(line.substr(second + 1));
        const int dispatched = status.find('@') != std::string::npos ? 1 : 0;
        if (status.compare(0, 7, "@input,") == 0) {
            ReplayStep key;
            key.bytes = status + "\n";
            key.lineCount = dispatched;
            key.ms = ms;
            key.key = status.substr(7);
            steps->push_back(key);
            // Later lines must go into a new step after the key, even within kBatchMs.
            grouping = false;
            continue;
        }
        // Measured from the group's first line: with lines at 100, 115 and 121 ms, the last starts
        // a new step (21 > 20).
        if (!grouping || ms - steps->back().ms > kBatchMs) {
            steps->push_back(ReplayStep());
            steps->back().ms = ms;
            grouping = true;
        }
        steps->back().bytes += status + "\n";
        steps->back().lineCount += dispatched;
    }
    return true;
}
