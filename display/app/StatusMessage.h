#pragma once

// Inbound status lines: "@" identifier "," field "," ... "\n".

// Stores one complete line (NUL-terminated, starting with "@", normally
// ending in "\n") into liveState according to the message table.  Runs on
// the receive thread inside rxLock; takes stateLock for every store.
// Malformed or unknown lines print an error and are dropped.
void StatusMessage_Dispatch(const char* line);
