// Child program of the signal test: the display controller's platform start
// on a temporary sysfs tree, real time.  With no chip on the lines REG_ID
// never reads 0x7C, so it waits in the bring-up until a signal ends it.
#include "GpioSysfs.h"
#include "Platform.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || GpioSysfs_SetRoot(argv[1]) != 0) return 3;
    // The parent watches the lines as they come.
    setvbuf(stdout, nullptr, _IONBF, 0);
    Platform_InitOnce();
    return 4; // not reached
}
