#include "BusLock.h"
#include "PanelDemo.h"

int main(int argc, char** argv) {
    // Never the lines of a running display or of another demo.
    if (!BusLock_TakeOrReport("PanelDemo")) return kBusLockExitStatus;
    return PanelDemo_Main(argc, argv);
}
