// Renders sample lines of the chip model's ROM fonts through CMD_TEXT and
// writes the frames as PNG, for a look at the rasterised fonts:
//   font-sheet OUT_DIR
// fonts-16-25.png shows fonts 16..25, fonts-26-31.png 26..31 and
// fonts-32-34.png 32..34 (bound to handles 1..3 with CMD_ROMFONT).
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "DlEncode.h"
#include "PngWriter.h"
#include "RomFonts.h"

#include <cstdio>
#include <string>

namespace {

// Draws a sample line per font through a modelled chip's command ring and saves the frame. One
// chip serves all the sheets; Sheet opens a frame, binds fonts to handles where asked, adds the
// text lines, closes the frame and writes the PNG. Writer tracks the ring offset, which wraps at
// 4096 bytes, and Go must follow the stored words, as it passes that offset to the chip.
struct Writer {
    ChipModel& chip;
    uint32_t wr = 0;
    void Word(uint32_t w) {
        chip.Write32(RAM_CMD + wr, w);
        wr = (wr + 4) & 0xFFF;
    }
    void Text(int x, int y, int font, const std::string& s) {
        Word(0xFFFFFF0C);
        Word(uint32_t(x & 0xFFFF) | uint32_t(y) << 16);
        Word(uint32_t(font));
        // Pads to whole words with at least one zero after the text, so the next command starts
        // aligned: 32 characters take 36 bytes.
        for (size_t i = 0; i < ((s.size() + 4) & ~size_t(3)); ++i) {
            chip.Write8(RAM_CMD + wr, i < s.size() ? uint8_t(s[i]) : 0);
            wr = (wr + 1) & 0xFFF;
        }
    }
    void Go() { chip.SetRegister(REG_CMD_WRITE, wr); }
};

bool Sheet(ChipModel& chip, const std::string& path, int first, int last, int handleOffset) {
    Writer w{chip};
    // A later sheet on the same chip has to continue where the previous one left the ring.
    w.wr = chip.Register(REG_CMD_WRITE);
    w.Word(0xFFFFFF00);
    w.Word(simdl::ClearColorRgb(0x101828));
    w.Word(simdl::Clear(1, 1, 1));
    // An offset of 0 skips the binding, and font numbers then serve as handles themselves.
    for (int f = first; f <= last && handleOffset; ++f) {
        w.Word(0xFFFFFF3F);
        w.Word(uint32_t(f - first + handleOffset));
        w.Word(uint32_t(f));
    }
    w.Word(simdl::ColorRgb(0xFFFFFF));
    int y = 2;
    for (int f = first; f <= last; ++f) {
        const int handle = handleOffset ? f - first + handleOffset : f;
        w.Text(2, y, handle, std::to_string(f) + ": Fix 52.1234N 4.56E agjpqy@#%");
        w.Go();
        y += simfonts::kRomFontHeights[f - simfonts::kFirstRomFont] + 2;
    }
    w.Word(simdl::Display());
    w.Word(0xFFFFFF01);
    w.Go();
    return simrender::Png_WriteFrame(ChipDraw_LastFrame(chip), path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font-sheet OUT_DIR\n");
        return 2;
    }
    ChipOptions options;
    options.startActive = true;
    ChipModel chip(options);
    const std::string dir = argv[1];
    // The first sheet that cannot be written stops the rest.
    bool ok = Sheet(chip, dir + "/fonts-16-25.png", 16, 25, 0) &&
              Sheet(chip, dir + "/fonts-26-31.png", 26, 31, 0) &&
              Sheet(chip, dir + "/fonts-32-34.png", 32, 34, 1);
    if (!ok) std::fprintf(stderr, "font-sheet: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
