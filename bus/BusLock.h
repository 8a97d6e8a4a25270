// One program at a time on the display bus.  Opening a line first frees a
// line left exported, so a second program would take the lines of a running
// one: every program that drives the bus holds an exclusive lock on a file
// under /run/lock, taken before any line is touched and kept until the
// process ends (the kernel lets go of it however the process ends).
#pragma once

constexpr const char* kBusLockPath = "/run/lock/marlune-display-bus.lock";
// Exit status of a program that cannot have the bus.
constexpr int kBusLockExitStatus = 3;

enum BusLockCode {
    kBusLockTaken = 0,
    kBusLockBusy = -1,   // another process holds it
    kBusLockNoFile = -2, // the lock file cannot be opened
};

// Where the lock file is.  The programs always use kBusLockPath; the tests
// point it into a temporary folder.  0, or -1 when the path is too long
// (nothing changes then).
int BusLock_SetPath(const char* path);
const char* BusLock_Path();

// Takes the lock without waiting and writes this process's id into the file.
// Taking it again in the same process is harmless.  Prints nothing; errno
// tells why on kBusLockNoFile.
int BusLock_Take();

// BusLock_Take for a program's entry: on failure prints one line naming the
// program, the lock file and the holder or the system's error, and returns
// false; the caller then ends with kBusLockExitStatus without touching a line.
bool BusLock_TakeOrReport(const char* program);
