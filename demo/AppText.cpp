// Demo 4 and the text modes 41 and 42; demo 5, text in a font of our own.
#include "DemoApps.h"

#include "DemoAssets.h"
#include "DemoCmd.h"
#include "DemoDl.h"
#include "DemoFrame.h"
#include "PlatformTime.h"

#include <cstdio>
#include <cstring>

using namespace demodl;

namespace {

// Room kept for DISPLAY and CMD_SWAP at the end of a frame.
constexpr uint32_t kFrameTail = 8;
constexpr uint32_t kRingUsable = 4092;

// CMD_TEXT of one line of the text modes: the first line in font 30 at
// y 33, the second 45 pixels lower, every further one 30 lower, font 27.
// Lines that would overflow the ring in this one frame are left out.
void TextLine(int index, const char* text) {
    int16_t y = int16_t(index == 0 ? 33 : 78 + 30 * (index - 1));
    uint32_t bytes = 12 + ((uint32_t(std::strlen(text)) + 4) & ~3u);
    if (Demo_FrameBytes() + bytes + kFrameTail > kRingUsable) return;
    Demo_Text(10, y, int16_t(index == 0 ? 30 : 27), 0, text);
}

} // namespace

void APP_Text() {
    struct Label {
        int16_t x, y;
        const char* text;
    };
    static const Label kLabels[] = {
        {0, 0, "0,0"},         {100, 0, "100,0"},     {200, 0, "200,0"},     {300, 0, "300,0"},
        {400, 0, "400,0"},     {0, 100, "0,100"},     {0, 200, "0,200"},     {0, 300, "0,300"},
        {0, 400, "0,400"},     {100, 100, "100,100"}, {200, 100, "200,100"}, {100, 200, "100,200"},
        {200, 200, "200,200"},
    };
    Demo_FrameBegin();
    Demo_Word(ColorRgb(255, 255, 255));
    Demo_Text(196, 33, 30, 0, "Text!");
    for (const Label& l : kLabels)
        Demo_Text(l.x, l.y, 20, 0, l.text);
    Demo_FrameEnd();
    std::printf("End of APP_TEXT\n");
}

void APP_TextLines(int count, char** lines) {
    Demo_FrameBegin();
    Demo_Word(ColorRgb(255, 255, 255));
    for (int i = 0; i < count; ++i)
        TextLine(i, lines[i]);
    Demo_FrameEnd();
    std::printf("End of APP_TEXT\n");
}

void APP_TextFile(const char* file) {
    static char line[256];
    for (;;) {
        FILE* f = std::fopen(file, "r");
        if (!f) {
            std::printf("file not found (%s)\n", file);
            return;
        }
        Demo_FrameBegin();
        Demo_Word(ColorRgb(255, 255, 255));
        int index = 0;
        while (std::fgets(line, sizeof line, f)) {
            size_t n = std::strlen(line);
            bool whole = n > 0 && line[n - 1] == '\n';
            if (whole) line[--n] = '\0';
            std::printf("line=%s\n", line);
            TextLine(index++, line);
            // A line longer than the buffer is cut: skip the rest of it.
            if (!whole && !std::feof(f)) {
                int c;
                while ((c = std::fgetc(f)) != EOF && c != '\n') {
                }
            }
        }
        std::fclose(f);
        Demo_FrameEnd();
        MCU_DelayMs(1000);
    }
}

void APP_DigitsFont() {
    Demo_WriteBlob(kDemoDigitsFont, kDemoDigitsFontSize, 1000);
    Demo_FrameBegin();
    Demo_Word(BitmapHandle(14));
    Demo_Word(BitmapSource(uint32_t(-1252)));
    Demo_Word(BitmapLayout(kL1, 3, 25));
    Demo_Word(BitmapSize(kNearest, kBorder, kBorder, 18, 25));
    Demo_SetFont(14, 1000);
    Demo_Word(ColorRgb(255, 255, 255));
    Demo_Text(100, 100, 14, 0, "HELLO");
    Demo_Number(100, 300, 14, 0, 12345);
    Demo_FrameEnd();
    std::printf("End of APP\n");
    Demo_SleepForever();
}
