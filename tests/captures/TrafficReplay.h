#pragma once

// A recorded status session (status-service-sim --traffic) cut into the
// steps a replay feeds the display one frame at a time.
//
// The recording has one line per line on the link: "sent MS TEXT" from the
// service, "command MS TEXT" from the display, "link MS up|down"; control
// bytes in TEXT are written \xHH.  Only the "sent" lines are replayed, each
// with its line end.  A key ("@input,K") is a step of its own, because the
// display takes one key per frame; other lines are grouped while they were
// sent within kBatchMs of the group's first line.  A step keeps its recorded
// time, so the replay's virtual clock advances as the recording's did.

#include <string>
#include <vector>

constexpr long kBatchMs = 20;

struct ReplayStep {
    std::string bytes; // the status lines, "\n"-terminated
    int lineCount = 0; // lines the display will dispatch (those with an "@")
    long ms = 0;       // recorded time of the step's first line
    std::string key;   // the key of an "@input" step, empty otherwise
};

// False with an error naming the line when the recording is malformed.
bool TrafficReplay_Parse(const std::string& text, std::vector<ReplayStep>* steps,
                         std::string* error);
