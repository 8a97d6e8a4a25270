// Run-time fault switches of the -sim program, for a live viewer: one
// request per line, read from a file (a pipe or FIFO) in a thread of its
// own and taken over by the frame loop between frames.
//   coproc-fault             one co-processor fault after the next frame
//   coproc-faults PERCENT    the chance of one per frame from now on
//   garbage-reads PERMILLE   the chance of a flipped MISO bit from now on
#pragma once

#include <string>

struct SimControlRequest {
    int faultsNow = 0;           // co-processor faults to inject at once
    int coprocessorPercent = -1; // -1: unchanged
    int garbagePermille = -1;    // -1: unchanged
};

// False, with *error set, for a line that is no request.
bool SimControl_Parse(const std::string& line, SimControlRequest* request, std::string* error);

// Starts reading `path`; requests pile up until taken.  Bad lines are
// reported on standard error and skipped.
void SimControl_Start(const std::string& path);

// What was asked since the last call (merged: the latest figures win).
SimControlRequest SimControl_Take();
