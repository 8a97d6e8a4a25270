#pragma once

// What one frame sent to the co-processor, as text for an expected file.

#include <string>

#include "FrameLog.h"

// Digest of the command stream as the program sent it: every command with
// its decoded parameters, string and payload size, and every display-list
// word.  Counts as well, so that a changed digest also says what grew.
std::string FrameText_Digest(const FrameRecord& frame);

// One line per co-processor command ("CMD_TEXT 196 33 30 0 \"Text!\"") and
// one per run of display-list words, long runs cut short.
std::string FrameText_Commands(const FrameRecord& frame, const char* indent);

// The CMD_TEXT strings with their positions, one line per row of texts
// drawn one after another at the same y, font and options.
std::string FrameText_Texts(const FrameRecord& frame, const char* indent);
