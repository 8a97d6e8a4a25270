// One-time platform start and clean release of the bus on a fatal signal.
#pragma once

// Signal handler for SIGABRT, SIGTERM and SIGINT: prints "Caught signal N",
// raises CS_N and PD_N, unexports every bus line and ends with status 0.
// Uses async-signal-safe calls only.
void MCU_OnSignal(int signo);

// The signal-safe part of MCU_OnSignal without the exit, for other handlers
// that replace it (the service link's): raises CS_N and PD_N and releases
// the five pins.
void MCU_ExitSignalSafe();

// Writes "Caught signal N\n" to standard output with write(2) only.
void SignalSafe_WriteCaughtSignal(int signo);
// Writes a text to standard output with write(2) only.
void SignalSafe_WriteText(const char* text);

// First call: installs MCU_OnSignal (SIGABRT, SIGTERM, SIGINT), MCU_Init for
// the display controller and the unbounded MCU_ChipBringUp.  Later calls do nothing.
void Platform_InitOnce();

// Tests only: every file-scope state of the bus layer back to its start
// value: pins released (BusPins_ResetForTest), no panel settings, and the
// one-time platform start still to do.  The pin and time backends keep
// their own resets (the stand-ins: SimWire_Reset, SimClock_Reset).
void Bus_ResetForTest();
