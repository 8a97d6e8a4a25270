#pragma once

// What the stand-in service reports back when the display sends a
// configuration command: the status lines that carry the new values, as the
// unit's service does once a setting has been applied.

#include <string>
#include <vector>

struct AnswerState {
    int mskStation = 402; // the beacon the MSK receiver is locked to
};

// Status lines (each ending in "\n") answering one command line (without
// its "\n").  Commands that change nothing the display shows, and unknown
// ones, get no answer.
std::vector<std::string> CommandAnswers_For(const std::string& command, AnswerState* state);
