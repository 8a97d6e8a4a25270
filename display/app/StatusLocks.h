#pragma once

// Locks shared by the service link and the writers of liveState.
// Order: rxLock (held while one received chunk is split and dispatched)
// before stateLock; txLock only orders sends among themselves.

#include <mutex>

// Guards liveState: taken by every writer (the inbound dispatcher, the
// data-file readers, the reset) and by the snapshot after rxLock.
extern std::mutex stateLock;
