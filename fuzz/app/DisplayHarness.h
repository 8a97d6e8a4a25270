// The display controller inside a fuzzer's process: the chip model on the
// virtual wire, the thirty pages built once, and the status link connected
// to a socket the harness listens on, so that the application logic runs as
// on the board.  Received bytes do not go through the socket: the harness
// hands them to the receive loop's splitter and dispatcher itself, on the
// calling thread, in chunks the input chooses.
#pragma once

#include <cstddef>
#include <string>

// Once per process: chip model, bring-up, pages, first frame (connects).
// Runs in the folder of MARLUNE_PAGE_BITMAPS when that is set (the pages
// draw their bitmaps then; without them the missing files are reported), so
// the fuzzer's folders must then be given as absolute paths.
void DisplayHarness_Start();

// Back to a process's start values: status record, snapshot, navigation,
// editors, splitter; the pages stay built.
void DisplayHarness_Reset();

// One received chunk (at most kReceiveChunkSize bytes), as the receive
// loop handles it: split into lines under rxLock, each line dispatched.
void DisplayHarness_Receive(const char* bytes, size_t size);

// One frame of the frame loop: application logic, page passes, render, swap.
// False when the chip showed no new frame (the co-processor stopped on a
// bad command and the loop reset it).
bool DisplayHarness_Frame();

// Command lines the display sent since the last call.
std::string DisplayHarness_TakeSent();

// Pixels drawn on every swap (slow) or only the command and list decoding.
void DisplayHarness_SetRendering(bool on);

// Counts heap allocations made on this thread between Begin and End.
void AllocationCount_Begin();
long AllocationCount_End();
