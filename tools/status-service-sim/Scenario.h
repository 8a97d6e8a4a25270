#pragma once

// Scenario files of the stand-in service: one directive per line, played
// in order for every connection (format in docs/simulator.md, "status-service-sim").

#include <string>
#include <vector>

enum class StepKind {
    kSend,      // send TEXT: one status line, "\n" added
    kWait,      // wait MS
    kRaw,       // raw TEXT: bytes with C escapes, nothing added
    kSplit,     // split N TEXT: the line in pieces of N bytes, sent apart
    kGarbage,   // garbage N: N bytes without "@"
    kLong,      // long N: a status line of N characters
    kDataFiles, // datafiles: write the three data files, send their paths
    kKey,       // key K: "@input,K"
    kExpect,    // expect PREFIX [MS]: wait for a command line
    kClose,     // close: drop the connection
    kMark,      // mark: where "loop" goes back to
    kLoop,      // loop: continue at the last mark (or the start)
    kExit,      // exit: close and end the program
    kSplitAll,  // splitall TEXT: the line cut in two at every byte boundary
    kNoise,     // noise N: N bytes of any value, then "\n"
    kFlood,     // flood RATE SECONDS TEXT: numbered copies of a line at RATE a second
};

struct ScenarioStep {
    StepKind kind;
    std::string text;
    int number = 0;
    int seconds = 0; // flood
    int line = 0;    // in the file, for messages
};

struct Scenario {
    std::vector<ScenarioStep> steps;
    int lateStartMs = 0; // late_start MS: listen only after that long
};

// Parses a whole scenario text.  Returns false and an error naming the line
// on a directive it does not know or a missing or bad argument.
bool Scenario_Parse(const std::string& text, Scenario* out, std::string* error);

// Resolves \n \r \t \\ and \xHH; other text is kept as it is.
std::string Scenario_Unescape(const std::string& text);

// Replaces "{clock}" with the local time as "HH:MM:SS DD/MM/YYYY".
std::string Scenario_Expand(const std::string& text);
