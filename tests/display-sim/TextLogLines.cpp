// Reads texts, one a line in hexadecimal, and writes for each the text-log
// line of a frame that draws it, as the -sim program writes its text log.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "DisplaySim.h"

namespace {

bool FromHex(const std::string& hex, std::string* bytes) {
    if (hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return false;
        bytes->push_back(static_cast<char>(value));
    }
    return true;
}

} // namespace

int main() {
    std::string hex;
    uint32_t frame = 0;
    while (std::getline(std::cin, hex)) {
        std::string text;
        if (!FromHex(hex, &text)) {
            std::fprintf(stderr, "text_log_lines: not hexadecimal: %s\n", hex.c_str());
            return 2;
        }
        const std::vector<SimText> texts = {{10, 20, 27, text}, {0, 0, 16, "after"}};
        std::cout << DisplaySim_TextLogLine(++frame, 40, texts) << '\n';
    }
    return 0;
}
