#pragma once

// Inbound status lines: "@" identifier "," field "," ... "\n".

// Stores one complete line (NUL-terminated, starting with "@", normally
// ending in "\n") into liveState according to the message table.  Runs on
// the receive thread inside rxLock (a data-file reader steps out of it while
// it reads its file); takes stateLock for every store.
// Malformed or unknown lines print an error and are dropped.
void StatusMessage_Dispatch(const char* line);
