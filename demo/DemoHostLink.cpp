/*
 * A stub link: reads give 0 and written characters are dropped.
 */
#include "DemoHostLink.h"

int Demo_HostGetChar() {
    return 0;
}

void Demo_HostPutChar(int) {}
