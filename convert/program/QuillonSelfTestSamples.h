// Built-in sample data of the self-test (-t).
#pragma once

#include <cstdint>

struct QuillonSelfTestSample {
    const char* line; // ASCII log line with a correct CRC, without line end
    int binaryLength; // length of the binary frame it converts to
};

// One line per message that has a body layout, in message-name order; ends
// with a null line.
extern const QuillonSelfTestSample kQuillonSelfTestSamples[];

// A good BESTPOS line (used with noise around it in the framing samples) and
// its binary form.
extern const char kQuillonSelfTestBestposLine[];
extern const uint8_t kQuillonSelfTestBestposFrame[];
constexpr int kQuillonSelfTestBestposFrameLength = 104;
