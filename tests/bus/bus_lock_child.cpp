// Child program of the bus lock test: a program's entry on a temporary sysfs
// tree with its lock file elsewhere.  It takes the lock as the programs do,
// opens the five lines (one attempt each) and then either holds them until
// it is killed ("hold") or releases them and ends ("once").
//   bus_lock_child SYSFS_ROOT LOCK_FILE hold|once
#include "BusLock.h"
#include "BusPins.h"
#include "GpioSysfs.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4 || GpioSysfs_SetRoot(argv[1]) != 0 || BusLock_SetPath(argv[2]) != 0) return 2;
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (!BusLock_TakeOrReport("bus_lock_child")) return kBusLockExitStatus;
    MCU_Init(BusProgram::PanelDemo);
    printf("lines opened\n");
    if (strcmp(argv[3], "once") == 0) {
        MCU_Exit();
        return 0;
    }
    for (;;)
        pause();
}
