// Handlers of the co-processor commands that draw, load pictures, set
// co-processor state and track touch (rows in kCoCommands).
#pragma once

#include "CoCommand.h"

#include <cstdint>
#include <string>

// Text and numbers (CoText.cpp)
CoStep Co_Text(ChipModel& chip, const CoCall& call);
CoStep Co_Number(ChipModel& chip, const CoCall& call);
CoStep Co_SetFont(ChipModel& chip, const CoCall& call);
CoStep Co_RomFont(ChipModel& chip, const CoCall& call);
CoStep Co_SetBase(ChipModel& chip, const CoCall& call);

// Bitmaps and pictures (CoBitmaps.cpp)
CoStep Co_SetBitmap(ChipModel& chip, const CoCall& call);
CoStep Co_LoadImage(ChipModel& chip, const CoCall& call);
CoStep Co_GetProps(ChipModel& chip, const CoCall& call);
CoStep Co_Snapshot2(ChipModel& chip, const CoCall& call);

// Matrix (CoMatrix.cpp)
CoStep Co_LoadIdentity(ChipModel& chip, const CoCall& call);
CoStep Co_Translate(ChipModel& chip, const CoCall& call);
CoStep Co_Scale(ChipModel& chip, const CoCall& call);
CoStep Co_Rotate(ChipModel& chip, const CoCall& call);
CoStep Co_SetMatrix(ChipModel& chip, const CoCall& call);
CoStep Co_BitmapTransform(ChipModel& chip, const CoCall& call);

// Widgets and colours (CoWidgets.cpp)
CoStep Co_FgColor(ChipModel& chip, const CoCall& call);
CoStep Co_BgColor(ChipModel& chip, const CoCall& call);
CoStep Co_Gradient(ChipModel& chip, const CoCall& call);
CoStep Co_Button(ChipModel& chip, const CoCall& call);
CoStep Co_Progress(ChipModel& chip, const CoCall& call);
CoStep Co_Slider(ChipModel& chip, const CoCall& call);
CoStep Co_Scrollbar(ChipModel& chip, const CoCall& call);
CoStep Co_Toggle(ChipModel& chip, const CoCall& call);
CoStep Co_Gauge(ChipModel& chip, const CoCall& call);
CoStep Co_Clock(ChipModel& chip, const CoCall& call);
CoStep Co_Spinner(ChipModel& chip, const CoCall& call);

// Touch and screen (CoTouch.cpp)
CoStep Co_Track(ChipModel& chip, const CoCall& call);
CoStep Co_Calibrate(ChipModel& chip, const CoCall& call);
CoStep Co_SetRotate(ChipModel& chip, const CoCall& call);

// Shared by the text and widget commands: the width of a string in a font
// bound to a handle (0 when the handle has no font), the font's height, and
// the display-list words that draw it with the alignment options.
struct CoFont {
    bool valid = false;
    uint8_t widths[128] = {};
    uint32_t height = 0;
};
CoFont Co_FontOf(ChipModel& chip, int handle);
int Co_TextWidth(const CoFont& font, const std::string& text);
void Co_DrawText(ChipModel& chip, int x, int y, int handle, uint32_t options,
                 const std::string& text);

constexpr uint32_t OPT_3D = 0;
constexpr uint32_t OPT_NODL = 2;
constexpr uint32_t OPT_FLAT = 256;
constexpr uint32_t OPT_CENTERX = 512;
constexpr uint32_t OPT_CENTERY = 1024;
constexpr uint32_t OPT_RIGHTX = 2048;
constexpr uint32_t OPT_NOBACK = 4096;
constexpr uint32_t OPT_NOTICKS = 8192;
constexpr uint32_t OPT_NOHM = 16384;
constexpr uint32_t OPT_NOPOINTER = 16384;
constexpr uint32_t OPT_NOSECS = 32768;
