#pragma once

// Readers of the three data files whose paths the service sends.  Each takes
// the whole status line (field 1 is the path), replaces its list in
// liveState under stateLock and returns 0, or prints its message and returns
// -1 with liveState untouched when the file cannot be opened.
//
// The file is read without any of the link's locks held (StatusLocks.h), and
// at most kDataFileByteBudget bytes of it: a longer file counts as read with
// the entries those bytes held, and one line says it was cut.

#include <cstddef>

constexpr int kMountPointsRead = 200;
constexpr int kUhfCompatibilitiesRead = 20;
constexpr int kUhfChannelsRead = 20;
// The largest real files are tens of kilobytes.
constexpr size_t kDataFileByteBudget = 256 * 1024;

int DataFile_ReadMountPoints(const char* line);
int DataFile_ReadUhfCompatibilities(const char* line);
int DataFile_ReadUhfChannels(const char* line);
