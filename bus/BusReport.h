// Internal to the bus library: error lines and the shared exit path.
#pragma once

// Prints a message whose only conversions are two "%d" (code, errno).
// signalSafe: with write(2) only, for the signal path.
void Bus_ReportError(const char* format, int code, int err, bool signalSafe);

// MCU_Exit's steps; signalSafe for the signal handlers.
void Bus_Exit(bool signalSafe);
