// Demo 12: on an "S" from the host link, the screen goes out as a PPM
// picture, one line snapshot at a time.
#include "DemoApps.h"

#include "ChipAccess.h"
#include "DemoCmd.h"
#include "DemoFrame.h"
#include "DemoHostLink.h"
#include "PlatformTime.h"

#include <cstdio>

namespace {

constexpr uint32_t kArgb8 = 32;
constexpr uint32_t kLineBuffer = 1040000;

void PutText(const char* s) {
    for (; *s; ++s)
        Demo_HostPutChar(*s);
}

} // namespace

void APP_SnapShot2PPM() {
    while (Demo_HostGetChar() != 'S') {
    }
    PutText("P6\n800\n480\n255\n");
    for (int16_t y = 0; y < 240; ++y) {
        Demo_CmdBegin();
        Demo_Snapshot2(kArgb8, kLineBuffer, 0, y, 640, 1);
        Demo_CmdEnd();
        Demo_CmdWait();
        MCU_DelayMs(20);
        for (uint32_t i = 0; i < 320; ++i) {
            uint32_t v = MCU_Rd32(kLineBuffer + 4 * i);
            Demo_HostPutChar(int(v >> 16 & 0xFF));
            Demo_HostPutChar(int(v >> 8 & 0xFF));
            Demo_HostPutChar(int(v & 0xFF));
        }
    }
    std::printf("End of APP\n");
    Demo_SleepForever();
}
