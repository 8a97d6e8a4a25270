// A message that keeps coming back, collapsed for the journal.  The first
// occurrence is printed as it is; identical repeats are only counted and
// summed up in one line, "KEY" repeated N more times in S s, at most every
// 10 seconds (the interval doubles while the repeats go on, up to five
// minutes); a different message is printed at once, after the summary of
// the last one.  One record per place that prints, used by one thread.
// No allocation: the key is kept in the record.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kRepeatSummaryMs = 10000;
constexpr uint32_t kRepeatSummaryMaxMs = 300000;
constexpr size_t kRepeatKeySize = 192;

struct RepeatedMessage {
    bool active;              // a message was printed and is being counted
    char key[kRepeatKeySize]; // that message (cut to fit)
    uint32_t repeats;         // identical repeats not yet summed up
    uint32_t lastLineMs;      // when its last line (message or summary) was printed
    uint32_t lastSeenMs;      // when it last came
    uint32_t intervalMs;      // time between two summaries now
};

// A zeroed record is a fresh one; so is one after this.
void RepeatedMessage_Reset(RepeatedMessage* m);

// The message `key` comes at `nowMs` (any millisecond counter; it may
// wrap).  True: print it now (first time, a different message, or the first
// after a pause of 10 s).  False: it was counted, and a summary line was
// printed if one was due.
bool RepeatedMessage_Check(RepeatedMessage* m, const char* key, uint32_t nowMs);

// The condition is over (the link is up, the pin opened): sums up the
// repeats not yet reported and forgets the message, so that the next one is
// printed in full.
void RepeatedMessage_End(RepeatedMessage* m);
