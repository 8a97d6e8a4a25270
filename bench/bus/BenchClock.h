// Time helper for the bus benchmarks: CPU time of the calling thread, so
// that the figures do not depend on how busy the machine is.
#pragma once

#include <ctime>

template <typename F> double SecondsOf(F&& f) {
    timespec a, b;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}
