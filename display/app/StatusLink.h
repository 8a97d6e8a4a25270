#pragma once

// The display's one connection to the receiver-status service: a TCP client
// on 127.0.0.1, a receive thread that cuts the stream into status lines and
// dispatches them into liveState, sends of command lines, and the per-frame
// snapshot of liveState into the UI thread's copy.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "DisplayState.h"
#include "StatusLineSplitter.h"

constexpr uint16_t kStatusServicePort = 9088;

// Lock order: rxLock before stateLock (StatusLocks.h).  txLock only orders
// sends among themselves.
struct StatusLink {
    std::mutex rxLock;     // held while one received chunk is split and dispatched
    std::mutex* stateLock; // guards liveState; shared with its writers
    std::mutex txLock;     // serialises sends
    int socketFd;          // connected socket, -1 before the first connection
    std::thread thread;    // the receive thread
};

extern StatusLink statusLink;

// The receive loop runs while this equals 1; the signal handler clears it.
extern std::atomic<int> keepRunning;

// Installs the signal handler, connects, resets liveState and starts the
// receive thread.  0 on success (also when already running), -1 after
// printing why the attempt failed; the caller retries on its next frame.
int StatusLink_Start();

// Sends one NUL-terminated command line (or line pair).  Not confirmed:
// a failed or short send, or one while not connected, is lost.
void StatusLink_Send(const char* text);

// Copies liveState whole into `copy` when it changed since the last
// snapshot; returns 1 then, else 0.  Called once per frame.
int StatusLink_TakeSnapshot(DisplayState* copy);

// Called once per frame on the UI thread: when the service closed the
// connection or it failed, ends the receive thread, closes the socket,
// prints one line and returns 1; the caller then starts the link again.
// Otherwise 0.
int StatusLink_CheckLost();

// Ends the receive thread, closes the socket, returns 0.
int StatusLink_Stop();

// Handler of SIGABRT, SIGTERM and SIGINT once the link started: reports the
// signal once, stops the receive loop, runs the release set below and ends
// the process with status 0.  Async-signal-safe.
void StatusLink_OnSignal(int signalNumber);

// The program's entry sets what the signal path must release (the bus
// lines).  The function must be async-signal-safe.  nullptr releases nothing.
void StatusLink_SetSignalRelease(void (*release)());

// Body of the receive thread.
void StatusLink_ReceiveLoop();

// The port to connect to (kStatusServicePort unless the settings or a test
// name another)
// and the consumer of received lines (StatusMessage_Dispatch when nullptr).
// Set them while the link is stopped.
void StatusLink_SetPort(uint16_t port);
// The service's IPv4 address in dotted form (127.0.0.1 until set); the
// program's settings check it before.  The text is copied.
void StatusLink_SetAddress(const char* address);
void StatusLink_SetLineHandler(StatusLineHandler handler, void* context);
// The port and address the link connects to, as set above.
uint16_t StatusLink_Port();
const char* StatusLink_Address();

// Tests only: stops a running link, then puts every setting and flag of the
// link back to its start value (service address and port, line handler, signal release,
// no key waiting, no lost connection, empty carried line).
void StatusLink_ResetForTest();
