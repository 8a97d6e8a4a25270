// Touch calibration and demos 9 and 10: a button and a slider that follow
// the touch tag and the tracker.
#include "DemoApps.h"

#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "DemoCmd.h"
#include "DemoDl.h"
#include "DemoFrame.h"

using namespace demodl;

namespace {

constexpr uint8_t kButtonTag = 2;
constexpr uint8_t kSliderTag = 5;

[[noreturn]] void SliderAndButtonLoop() {
    bool pressed = false;
    uint16_t value = 0;
    for (;;) {
        Demo_FrameBegin();
        Demo_Word(TagMask(true));
        Demo_Word(Tag(kButtonTag));
        Demo_FgColor(0x0000FF);
        Demo_Button(100, 200, 80, 30, 27, pressed ? OPT_FLAT : 0, "Button");
        Demo_Word(Tag(kSliderTag));
        Demo_Slider(300, 100, 16, 200, 0, value, 255);
        Demo_Track(300, 100, 16, 200, kSliderTag);
        // Tagging goes off before the dot is drawn; otherwise a touch on the dot would report the
        // slider's tag, the last one set.
        Demo_Word(TagMask(false));
        Demo_Word(PointSize(30 * 16));
        Demo_Word(pressed ? ColorRgb(255, 0, 0) : ColorRgb(0, 0, 0));
        Demo_Word(Begin(kPoints));
        Demo_Word(Vertex2f(140 * 16, 100 * 16));
        Demo_Word(End());
        Demo_FrameEnd();

        uint8_t tag = MCU_Rd8(REG_TOUCH_TAG);
        pressed = tag == kButtonTag;
        // The tracker holds the tag in its low 16 bits and the position, 0 to 65535, in its high
        // ones. The top 8 bits match the slider's range of 255: 0x80000005 gives 128. Under any
        // other tag the value stays as it was.
        if (tag == kSliderTag) value = uint16_t(MCU_Rd32(REG_TRACKER) >> 24);
    }
}

} // namespace

void APP_TouchCalibrate() {
    Demo_FrameBegin();
    Demo_Text(10, 100, 22, 0, "Calibration - Please tap the dots");
    Demo_Calibrate();
    Demo_CmdEnd();
    // CMD_CALIBRATE finishes only once the dots have been tapped, so this wait lasts as long as
    // the user takes.
    Demo_CmdWait();
}

void APP_SliderandButton() {
    SliderAndButtonLoop();
}

void APP_ScreenRotate() {
    Demo_CmdBegin();
    Demo_SetRotate(2);
    Demo_CmdEnd();
    Demo_CmdWait();
    SliderAndButtonLoop();
}
