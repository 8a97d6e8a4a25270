#include "StatusLocks.h"

std::mutex stateLock;
