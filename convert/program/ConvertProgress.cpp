/*
 * Draws a progress line in place on one terminal row; the three calls share the caller's
 * ConvertProgressLine, so Start must run before Update or End.
 */
#include "ConvertProgress.h"

#include <ctime>

namespace {

double now() {
    timespec t{};
    // Monotonic, so setting the system clock cannot distort the rate or the redraw interval.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

void ConvertProgress_Start(ConvertProgressLine* line, FILE* err, int64_t total) {
    line->err = err;
    line->total = total;
    line->start = now();
    line->shown = -1;
}

void ConvertProgress_Update(void* context, int64_t done) {
    auto* line = static_cast<ConvertProgressLine*>(context);
    const double t = now();
    if (line->shown >= 0 && t - line->shown < 0.25) return;
    line->shown = t;
    const double elapsed = t - line->start;
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double mb = static_cast<double>(done) / 1e6;
    // Kept short, and the cursor left at the start of the line: a message
    // printed meanwhile writes over it instead of being glued to its end.
    if (line->total > 0) {
        // With 50 of 200 MB done in 2 s, the rate is 25 MB/s and 150 / 25 gives 6 s left.
        const double left = rate > 0 ? static_cast<double>(line->total - done) / rate : 0;
        std::fprintf(line->err, "%3.0f %% %.0f MB %.0f MB/s %.0f s left\033[K\r",
                     100.0 * static_cast<double>(done) / static_cast<double>(line->total), mb,
                     rate / 1e6, left);
    } else {
        std::fprintf(line->err, "%.0f MB %.0f MB/s\033[K\r", mb, rate / 1e6);
    }
    std::fflush(line->err);
}

void ConvertProgress_End(ConvertProgressLine* line) {
    if (line->shown < 0) return;
    // Update left the cursor in the first column, so erasing to the end of the row clears it all.
    std::fputs("\033[K", line->err);
    std::fflush(line->err);
}
