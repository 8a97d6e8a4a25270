// Demo 11: a static part of the picture built once, kept in graphics memory
// and appended to every frame, under a moving gauge.
#include "DemoApps.h"

#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "DemoCmd.h"
#include "DemoDl.h"
#include "DemoFrame.h"
#include "PlatformTime.h"

using namespace demodl;

namespace {
// Graphics-memory address of the saved list, apart from the display list in RAM_DL that each new
// frame rewrites.
constexpr uint32_t kSavedList = 1000;
}

// The static part is built as an ordinary display list but gets no Display and no Demo_Swap:
// without an end marker in the copy, the gauge and the toggle can follow it in the same frame.
void APP_Append() {
    Demo_CmdBegin();
    Demo_DlStart();
    Demo_Gradient(300, 0, 0x0000FF, 300, 480, 0xFF0000);
    Demo_Word(ColorRgb(255, 255, 255));
    Demo_Text(200, 50, 25, 0, "Optimising Screen Updates!");
    Demo_Word(ColorRgb(200, 200, 200));
    Demo_Word(Begin(kLineStrip));
    Demo_Word(Vertex2f(20 * 16, 20 * 16));
    Demo_Word(Vertex2f(780 * 16, 20 * 16));
    Demo_Word(Vertex2f(780 * 16, 460 * 16));
    Demo_Word(Vertex2f(20 * 16, 460 * 16));
    Demo_Word(Vertex2f(20 * 16, 20 * 16));
    Demo_Word(End());
    Demo_CmdEnd();
    Demo_CmdWait();
    // REG_CMD_DL gives the length of the list in bytes, final only after the wait above. The copy
    // has to be made before another list is started over it.
    uint32_t size = MCU_Rd32(REG_CMD_DL);
    Demo_CmdBegin();
    Demo_MemCpy(kSavedList, RAM_DL, size);
    Demo_CmdEnd();
    Demo_CmdWait();

    uint16_t v = 0;
    bool up = true;
    for (;;) {
        Demo_FrameBegin(255, 255, 255);
        Demo_Append(kSavedList, size);
        Demo_Gauge(400, 200, 60, 0, 4, 8, v, 100);
        Demo_FgColor(0xFF0000);
        Demo_Toggle(350, 400, 100, 23, 0, up ? 65535 : 0, "Down\xFFUp");
        Demo_Number(400, 300, 25, OPT_CENTER, v);
        Demo_FrameEnd();
        MCU_DelayMs(40);
        // v turns at exactly 100 and 0, so it stays within the gauge's range and never wraps below
        // 0.
        if (up) {
            if (++v == 100) up = false;
        } else {
            if (--v == 0) up = true;
        }
    }
}
