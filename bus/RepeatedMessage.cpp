#include "RepeatedMessage.h"

#include <cstdio>
#include <cstring>

namespace {

// "KEY" repeated N more times in S.s s: the repeats since the last line,
// and the time from that line to the last of them.
void PrintSummary(RepeatedMessage* m) {
    if (m->repeats == 0) return;
    const uint32_t span = m->lastSeenMs - m->lastLineMs;
    printf("\"%s\" repeated %u more time%s in %u.%u s\n", m->key, static_cast<unsigned>(m->repeats),
           m->repeats == 1 ? "" : "s", static_cast<unsigned>(span / 1000),
           static_cast<unsigned>(span % 1000 / 100));
    fflush(stdout);
    m->repeats = 0;
}

void Start(RepeatedMessage* m, const char* key, uint32_t nowMs) {
    m->active = true;
    strncpy(m->key, key, sizeof m->key - 1);
    m->key[sizeof m->key - 1] = '\0';
    m->repeats = 0;
    m->lastLineMs = nowMs;
    m->lastSeenMs = nowMs;
    m->intervalMs = kRepeatSummaryMs;
}

} // namespace

void RepeatedMessage_Reset(RepeatedMessage* m) {
    memset(m, 0, sizeof *m);
}

bool RepeatedMessage_Check(RepeatedMessage* m, const char* key, uint32_t nowMs) {
    // Keys longer than the record compare on the part it keeps.
    if (!m->active || strncmp(m->key, key, sizeof m->key - 1) != 0 ||
        nowMs - m->lastSeenMs >= kRepeatSummaryMs) {
        PrintSummary(m);
        Start(m, key, nowMs);
        return true;
    }
    ++m->repeats;
    m->lastSeenMs = nowMs;
    if (nowMs - m->lastLineMs >= m->intervalMs) {
        PrintSummary(m);
        m->lastLineMs = nowMs;
        m->intervalMs =
            m->intervalMs >= kRepeatSummaryMaxMs / 2 ? kRepeatSummaryMaxMs : 2 * m->intervalMs;
    }
    return false;
}

void RepeatedMessage_End(RepeatedMessage* m) {
    PrintSummary(m);
    m->active = false;
}
