// Health figures of a running -sim program, written once a second for
// long runs: frames, bus traffic, heap in use, open file descriptors,
// threads and the slowest frame of the second.
#pragma once

#include <cstdint>
#include <string>

// Opens FILE for the figures; false when it cannot be written.
bool SimStats_Open(const std::string& path);

// The frame loop's work starts (right after the frame waited for its slot,
// or after the loop slept) and rests (before a sleep): the time between the
// two counts as one frame's work, like a shown frame's.
void SimStats_FrameBegin();
void SimStats_FrameRest();

// A frame was shown; then as SimStats_Tick.
void SimStats_FrameShown(uint64_t ms);
// Writes a line when a new second of `ms` began:
//   {"ms": T, "frames": N, "frames_sent": N, "bus_bytes": B, "pin_ops": N,
//    "heap": BYTES, "fds": N, "threads": N, "slowest_frame_us": US}
// frames: turns of the frame loop; frames_sent: those whose frame went to
// the chip; bus_bytes and pin_ops: on the virtual wire; all since start.
// slowest_frame_us: the longest frame since the previous line, shown or
// not; the loop's sleeps between frames are no part of it.
void SimStats_Tick(uint64_t ms);

// Bytes the program holds on the heap: the sanitizer allocator's count
// under AddressSanitizer, else the C library's.
uint64_t SimStats_HeapInUse();

// Entries of a /proc folder (fd, task) of this process; -1 when unreadable.
int SimStats_CountEntries(const char* folder);
