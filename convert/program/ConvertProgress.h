// The progress line on a terminal: done, speed and time left, redrawn a few
// times a second on standard error and erased at the end.
#pragma once

#include <cstdint>
#include <cstdio>

struct ConvertProgressLine {
    FILE* err = nullptr;
    int64_t total = 0; // bytes to process; 0 when not known
    double start = 0;
    double shown = -1; // when it was last drawn; negative: never
};

// Starts a line on err for an input of total bytes (0: unknown).
void ConvertProgress_Start(ConvertProgressLine* line, FILE* err, int64_t total);

// A ConvertProgress callback: context is the line.  Draws at most four
// times a second.
void ConvertProgress_Update(void* context, int64_t done);

// Erases the line if it was drawn.
void ConvertProgress_End(ConvertProgressLine* line);
