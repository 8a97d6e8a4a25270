// Where the sysfs backend finds the GPIO tree.  The product always uses
// "/sys/class/gpio"; the pin tests point it at a temporary directory.
#pragma once

constexpr const char* kGpioSysfsRoot = "/sys/class/gpio";

// Sets the root directory (no trailing slash).  Returns 0, or -1 when the
// root is too long for the pin's path fields (nothing changes then).
int GpioSysfs_SetRoot(const char* root);
const char* GpioSysfs_Root();
