// Health figures of a running -sim program, written once a second for
// long runs: frames, heap in use, open file descriptors, threads and the
// slowest frame of the second.
#pragma once

#include <cstdint>
#include <string>

// Opens FILE for the figures; false when it cannot be written.
bool SimStats_Open(const std::string& path);

// The frame loop's work starts (right after the frame waited for its slot).
void SimStats_FrameBegin();

// A frame was shown; writes a line when a new second of `ms` began:
//   {"ms": T, "frames": N, "heap": BYTES, "fds": N, "threads": N,
//    "slowest_frame_us": US}
// with the slowest frame since the previous line.
void SimStats_FrameShown(uint32_t frame, uint64_t ms);

// Bytes the program holds on the heap: the sanitizer allocator's count
// under AddressSanitizer, else the C library's.
uint64_t SimStats_HeapInUse();

// Entries of a /proc folder (fd, task) of this process; -1 when unreadable.
int SimStats_CountEntries(const char* folder);
