/*
 * Builds byte strings and cut lines from their arguments alone, so equal arguments give equal
 * traffic; sending and pacing are left to the caller.
 */
#include "FaultTraffic.h"

#include <cstdio>

namespace {

std::string Replace(const std::string& text, const char* token, const std::string& value) {
    std::string out = text;
    const std::string key = token;
    size_t at = 0;
    while ((at = out.find(key, at)) != std::string::npos) {
        out.replace(at, key.size(), value);
        // Going on behind the inserted value keeps a token inside the value from being replaced
        // again without end.
        at += value.size();
    }
    return out;
}

std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

} // namespace

std::string FaultTraffic_Noise(int count, unsigned seed) {
    std::string out;
    out.reserve(static_cast<size_t>(count) + 1);
    unsigned state = seed;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each run. The
        // walk below puts 0 at index 255 and 1 at index 511.
        state = state * 1103515245u + 12345u;
        // Every 256th byte walks the byte values, so each one occurs.
        const unsigned value = i % 256 == 255 ? static_cast<unsigned>(i / 256) % 256 : state >> 16;
        out += static_cast<char>(value & 0xFF);
    }
    return out + "\n";
}

std::vector<std::pair<std::string, std::string>> FaultTraffic_SplitAll(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> pieces;
    const std::string sample = Replace(line, "{k}", "0000") + "\n";
    // Both halves are never empty: "ab{k}" gives 7 bytes with the line end, hence the cuts 1 to 6.
    for (size_t k = 1; k < sample.size(); ++k) {
        const std::string copy = Replace(line, "{k}", Digits(static_cast<int>(k), 4)) + "\n";
        pieces.emplace_back(copy.substr(0, k), copy.substr(k));
    }
    return pieces;
}

std::string FaultTraffic_Numbered(const std::string& line, int number) {
    return Replace(line, "{n}", Digits(number, 6));
}
