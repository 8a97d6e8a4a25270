#pragma once

// Locks shared by the service link and the writers of liveState.
// Order: rxLock (held while one received chunk is split and dispatched)
// before stateLock; txLock only orders sends among themselves.

#include <mutex>

// Guards liveState: taken by every writer (the inbound dispatcher, the
// data-file readers, the reset) and by the snapshot after rxLock.
extern std::mutex stateLock;

// The receive thread registers its hold of rxLock while it dispatches a
// chunk (nullptr when the chunk is done).  Work inside the dispatch that may
// take long, like reading a data file, steps out of that hold, so that the
// frame's snapshot never waits for a disk:
//   const bool left = StatusLocks_LeaveReceive();
//   ... file I/O, no lock held ...
//   StatusLocks_ReenterReceive(left);
// Without a registered hold on the calling thread both do nothing.
void StatusLocks_SetReceiveHold(std::unique_lock<std::mutex>* hold);
bool StatusLocks_LeaveReceive();
void StatusLocks_ReenterReceive(bool left);
