// The demo program's character link to a host computer (used by the
// snapshot demo).  This platform has none: the product's link delivers no
// characters and sends nothing.
#pragma once

int Demo_HostGetChar();
void Demo_HostPutChar(int c);
