#include "StatusLocks.h"

std::mutex stateLock;

namespace {

// Per thread: only the receive thread ever registers a hold.
thread_local std::unique_lock<std::mutex>* g_receiveHold = nullptr;

} // namespace

void StatusLocks_SetReceiveHold(std::unique_lock<std::mutex>* hold) {
    g_receiveHold = hold;
}

bool StatusLocks_LeaveReceive() {
    if (g_receiveHold == nullptr || !g_receiveHold->owns_lock()) return false;
    g_receiveHold->unlock();
    return true;
}

void StatusLocks_ReenterReceive(bool left) {
    if (left) g_receiveHold->lock();
}
