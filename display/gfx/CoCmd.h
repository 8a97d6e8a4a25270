// Co-processor command emitters.  Each command travels in one chip-select
// frame on REG_CMDB_WRITE once the ring has room for all of it
// (Hal_StartCmd), or, while the frame loop collects its frame, into the
// frame buffer (CmdBuffer.h).
#pragma once

#include <cstdint>

#include "GfxBus.h" // also CMD_DLSTART, CMD_SWAP, CMD_INFLATE

// Supplies the command words, option bits and 16-bit packing from which the emitters form their
// parameter lists. An emitter places its command word first and its parameters after it, in the
// order the co-processor reads them. The command words have their top 24 bits set, which keeps
// them apart from the display-list words of DlWords.h, all below 0xC0000000, so both kinds can
// share one stream. Calls keep their order in that stream, and none returns a status.
constexpr uint32_t CMD_BGCOLOR = 0xFFFFFF09;
constexpr uint32_t CMD_FGCOLOR = 0xFFFFFF0A;
constexpr uint32_t CMD_GRADIENT = 0xFFFFFF0B;
constexpr uint32_t CMD_TEXT = 0xFFFFFF0C;
constexpr uint32_t CMD_BUTTON = 0xFFFFFF0D;
constexpr uint32_t CMD_PROGRESS = 0xFFFFFF0F;
constexpr uint32_t CMD_SLIDER = 0xFFFFFF10;
constexpr uint32_t CMD_SCROLLBAR = 0xFFFFFF11;
constexpr uint32_t CMD_TOGGLE = 0xFFFFFF12;
constexpr uint32_t CMD_GAUGE = 0xFFFFFF13;
constexpr uint32_t CMD_CLOCK = 0xFFFFFF14;
constexpr uint32_t CMD_SPINNER = 0xFFFFFF16;
constexpr uint32_t CMD_STOP = 0xFFFFFF17;
constexpr uint32_t CMD_MEMZERO = 0xFFFFFF1C;
constexpr uint32_t CMD_MEMCPY = 0xFFFFFF1D;
constexpr uint32_t CMD_BITMAP_TRANSFORM = 0xFFFFFF21;
constexpr uint32_t CMD_LOADIMAGE = 0xFFFFFF24;
constexpr uint32_t CMD_LOADIDENTITY = 0xFFFFFF26;
constexpr uint32_t CMD_TRANSLATE = 0xFFFFFF27;
constexpr uint32_t CMD_SCALE = 0xFFFFFF28;
constexpr uint32_t CMD_ROTATE = 0xFFFFFF29;
constexpr uint32_t CMD_SETMATRIX = 0xFFFFFF2A;
constexpr uint32_t CMD_TRACK = 0xFFFFFF2C;
constexpr uint32_t CMD_NUMBER = 0xFFFFFF2E;
constexpr uint32_t CMD_SCREENSAVER = 0xFFFFFF2F;
constexpr uint32_t CMD_SKETCH = 0xFFFFFF30;
constexpr uint32_t CMD_ROMFONT = 0xFFFFFF3F;
constexpr uint32_t CMD_SETBITMAP = 0xFFFFFF43;

// Single bits, so they combine with |: OPT_CENTERX | OPT_CENTERY is 512 + 1024 = 1536.
constexpr uint16_t OPT_NODL = 2;
constexpr uint16_t OPT_FLAT = 256;
constexpr uint16_t OPT_CENTERX = 512;
constexpr uint16_t OPT_CENTERY = 1024;
constexpr uint16_t OPT_RIGHTX = 2048;

// Sends the text, its NUL and zero padding to the next multiple of 4 bytes,
// inside an open command transfer.
void Hal_TransferString(HalContext* ctx, const char* text);

// Two signed 16-bit values in one word, the first in the low half.
constexpr uint32_t CoCmd_Pack(int32_t low, int32_t high) {
    // Each half is masked before joining, or the sign bits of a negative low value would overwrite
    // the high half: (-2, 3) gives 0x0003FFFE. Values outside 16 bits lose their upper bits.
    return (static_cast<uint32_t>(low) & 0xFFFF) | (static_cast<uint32_t>(high) & 0xFFFF) << 16;
}

void CoCmd_DlStart();
void CoCmd_Swap();
void CoCmd_BgColor(uint32_t rgb);
void CoCmd_FgColor(uint32_t rgb);
void CoCmd_Gradient(int16_t x0, int16_t y0, uint32_t rgb0, int16_t x1, int16_t y1, uint32_t rgb1);
// The text must be NUL-terminated: its length is measured, not passed.
void CoCmd_Text(int16_t x, int16_t y, int16_t font, uint16_t options, const char* text);
void CoCmd_Button(int16_t x, int16_t y, int16_t w, int16_t h, int16_t font, uint16_t options,
                  const char* text);
void CoCmd_Progress(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                    uint16_t range);
void CoCmd_Slider(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                  uint16_t range);
void CoCmd_Scrollbar(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                     uint16_t size, uint16_t range);
void CoCmd_Toggle(int16_t x, int16_t y, int16_t w, int16_t font, uint16_t options, uint16_t state,
                  const char* text);
void CoCmd_Gauge(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t major, uint16_t minor,
                 uint16_t val, uint16_t range);
void CoCmd_Clock(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t h, uint16_t m,
                 uint16_t s, uint16_t ms);
void CoCmd_Spinner(int16_t x, int16_t y, uint16_t style, uint16_t scale);
void CoCmd_Stop();
void CoCmd_MemZero(uint32_t ptr, uint32_t num);
void CoCmd_MemCpy(uint32_t dest, uint32_t src, uint32_t num);
void CoCmd_BitmapTransform(const int32_t xy[6], const int32_t txy[6], uint16_t result);
// The matrix calls work on a matrix kept by the co-processor, and bitmaps see it only once
// CoCmd_SetMatrix has written it to the display list; start from CoCmd_LoadIdentity to drop what
// earlier calls left.
void CoCmd_LoadIdentity();
void CoCmd_Translate(int32_t tx, int32_t ty);
// Factors are 16.16 fixed point, so 65536 leaves the size unchanged and 32768 halves it.
void CoCmd_Scale(int32_t sx, int32_t sy);
// A full turn is 65536, so 90 degrees is 16384.
void CoCmd_Rotate(int32_t a);
void CoCmd_SetMatrix();
void CoCmd_Track(int16_t x, int16_t y, int16_t w, int16_t h, int16_t tag);
void CoCmd_Number(int16_t x, int16_t y, int16_t font, uint16_t options, int32_t n);
void CoCmd_Screensaver();
void CoCmd_Sketch(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t ptr, uint16_t format);
void CoCmd_RomFont(uint32_t font, uint32_t romSlot);
void CoCmd_SetBitmap(uint32_t addr, uint16_t format, uint16_t width, uint16_t height);
