/*
 * Each poll calls the hook if one is set, then returns 0.
 */
#include "DemoHostLinkSim.h"
#include "DemoHostLink.h"

void (*g_demoHostPollHook)() = nullptr;

int Demo_HostGetChar() {
    if (g_demoHostPollHook) g_demoHostPollHook();
    return 0;
}

void Demo_HostPutChar(int) {}
