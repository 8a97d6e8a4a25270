// Runs MarluneDisplayController on the chip model: the program's own code
// over the virtual wire, with the virtual clock following real time so that
// it talks to a real service process the way the board does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ChipModel.h"
#include "Frame.h"
#include "SimFaults.h"

struct DisplaySimOptions {
    uint16_t port = 9088;  // the service port
    std::string assetsDir; // working folder (page bitmaps); empty: stay
    std::string outDir;    // PNG of every new picture + latest.png; empty: none
    std::string textLog;   // JSON line of the texts of every frame whose texts changed
    std::string pageLog;   // JSON line of the pages shown, for every frame where they changed
    std::string stream;    // live records for a viewer (see DisplaySim_StreamHeader); empty: none
    double seconds = -1;   // stop as SIGTERM would after this long; < 0: never
    std::string lineLog;   // every status line handed to the parser, as received
    std::string wireLog;   // "open N" / "release N" for every GPIO line
    std::string statsFile; // health figures once a second (SimStats.h)
    SimFaultOptions faults;
    bool everyFrame = false; // every turn sent, as the loop was first built
    int framesPerSecond = 60;
};

// The texts of one frame as the chip decoded them: CMD_TEXT, CMD_BUTTON,
// CMD_NUMBER and the other commands that draw a text, in drawing order.
struct SimText {
    int x, y, font;
    std::string text;
};
// Labels draw with a bitmap handle that CMD_ROMFONT bound to a ROM font; the
// texts report the ROM font.  The bindings carry over from frame to frame.
struct FontHandles {
    int romFont[32];
    FontHandles() {
        for (int h = 0; h < 32; ++h)
            romFont[h] = h; // handles 16..31 start bound to the fonts of their number
    }
};
std::vector<SimText> DisplaySim_FrameTexts(const FrameRecord& frame, FontHandles* fonts);
// One line of the text log: {"frame": N, "ms": T, "texts": [...]}.
std::string DisplaySim_TextLogLine(uint32_t frame, uint64_t ms, const std::vector<SimText>& texts);

// One line of the page log:
//   {"frame": N, "ms": T, "pages": [...], "edit": E, "splash": S, "roles": [...]}
// with the active pages by name in slot order, edit mode, the splash picture
// covering the screen (0 none), and each page's role in the screen set, in
// the order of "pages": "status", "config", "saver", "info" or "overlay".
// With the navigation (the live stream), also
// "nav": {"saver": P, "entry": N, "config": C, "focus": F}.
std::string DisplaySim_PageLogLine(uint32_t frame, uint64_t ms, bool withNavigation = false);

// The live stream is a sequence of records, each a header line and, for
// frames, the PNG bytes right after it:
//   "frame N MS LEN\n" + LEN bytes   a new picture (only when it changed)
//   "pages N MS JSON\n"              the page-log line when the pages changed
//   "rate N MS\n"                    about once a second, for the frame rate
std::string DisplaySim_StreamHeader(const char* kind, uint32_t frame, uint64_t ms,
                                    const std::string& rest);

// Never returns: the program ends through a signal (or --seconds).
[[noreturn]] void DisplaySim_Run(const DisplaySimOptions& options);
