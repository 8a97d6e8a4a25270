#include "App.h"
#include "BusLock.h"

int main() {
    // A second display or a demo must not take the lines of a running one.
    if (!BusLock_TakeOrReport("MarluneDisplayController")) return kBusLockExitStatus;
    DisplayController_Main();
}
