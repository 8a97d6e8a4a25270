/*
 * Builds each co-processor command as a short list of 32-bit words and hands it to Send, the one
 * place that chooses its route. While a frame is being collected the words go to the frame buffer;
 * otherwise Send asks for ring space, transfers words and text, and closes the transfer.
 * StringLength and StringBytes serve both the reservation and Hal_TransferString, so the bytes
 * announced and the bytes sent agree. The emitters keep no state of their own and report no
 * result.
 */
#include "CoCmd.h"

#include <cstring>

#include "CmdBuffer.h"
#include "GfxContext.h"

namespace {

// Length of a command string as sent: 16 bits of strlen, as the chip's
// commands take it.
uint32_t StringLength(const char* text) {
    // Lengths wrap at 65536, so a text of 65537 characters counts as 1; the size calculation and
    // the transfer both cut it here and stay in step.
    return static_cast<uint16_t>(std::strlen(text));
}

// The bytes Hal_TransferString sends for a string of `length`: the text, its
// NUL and zeros up to a whole word.
uint32_t StringBytes(uint32_t length) {
    // Adding 4 before rounding down leaves room for the NUL even when the text already fills whole
    // words: length 3 gives 4, 4 gives 8 and 0 gives 4.
    return (length + 4u) & ~3u;
}

// One command in one chip-select frame, once the ring has room for it:
// command word, parameters and the optional string; or the same bytes into
// the frame buffer.
void Send(const uint32_t* words, size_t count, const char* text = nullptr) {
    if (CmdBuffer_Collecting()) {
        for (size_t i = 0; i < count; ++i)
            CmdBuffer_Put32(words[i]);
        // A null text adds nothing, while an empty one still takes a whole zero word.
        if (text) CmdBuffer_PutString(text);
        return;
    }
    HalContext* ctx = Gfx_Hal();
    // Must match the bytes transferred below: three words and "Hello" make 12 + 8 = 20.
    const uint32_t bytes =
        4 * static_cast<uint32_t>(count) + (text ? StringBytes(StringLength(text)) : 0);
    // On false the command is dropped whole, with no word sent and no transfer ended, and the
    // caller is not told.
    if (!Hal_StartCmd(ctx, bytes)) return;
    for (size_t i = 0; i < count; ++i)
        Hal_Transfer32(ctx, words[i]);
    if (text) Hal_TransferString(ctx, text);
    Hal_EndTransfer(ctx);
}

// Takes the count from the braced list, so adding a parameter to an emitter cannot leave it out of
// date.
template <size_t N> void Send(const uint32_t (&words)[N], const char* text = nullptr) {
    Send(words, N, text);
}

// A braced uint32_t list rejects a signed variable as a narrowing conversion; the cast keeps the
// bit pattern, so -1 becomes 0xFFFFFFFF.
uint32_t U(int32_t v) {
    return static_cast<uint32_t>(v);
}

} // namespace

void Hal_TransferString(HalContext* ctx, const char* text) {
    const uint32_t length = StringLength(text);
    for (uint32_t i = 0; i < length; ++i)
        Hal_Transfer8(ctx, static_cast<uint8_t>(text[i]));
    const uint32_t padded = StringBytes(length);
    // Runs one to four times, since padded is above length for every input.
    for (uint32_t sent = length; sent < padded; ++sent)
        Hal_Transfer8(ctx, 0); // the NUL and the padding
}

void CoCmd_DlStart() {
    Send({CMD_DLSTART});
}
void CoCmd_Swap() {
    Send({CMD_SWAP});
}
void CoCmd_BgColor(uint32_t rgb) {
    Send({CMD_BGCOLOR, rgb});
}
void CoCmd_FgColor(uint32_t rgb) {
    Send({CMD_FGCOLOR, rgb});
}

void CoCmd_Gradient(int16_t x0, int16_t y0, uint32_t rgb0, int16_t x1, int16_t y1, uint32_t rgb1) {
    Send({CMD_GRADIENT, CoCmd_Pack(x0, y0), rgb0, CoCmd_Pack(x1, y1), rgb1});
}

void CoCmd_Text(int16_t x, int16_t y, int16_t font, uint16_t options, const char* text) {
    Send({CMD_TEXT, CoCmd_Pack(x, y), CoCmd_Pack(font, options)}, text);
}

void CoCmd_Button(int16_t x, int16_t y, int16_t w, int16_t h, int16_t font, uint16_t options,
                  const char* text) {
    Send({CMD_BUTTON, CoCmd_Pack(x, y), CoCmd_Pack(w, h), CoCmd_Pack(font, options)}, text);
}

void CoCmd_Progress(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                    uint16_t range) {
    Send({CMD_PROGRESS, CoCmd_Pack(x, y), CoCmd_Pack(w, h), CoCmd_Pack(options, val), range});
}

void CoCmd_Slider(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                  uint16_t range) {
    Send({CMD_SLIDER, CoCmd_Pack(x, y), CoCmd_Pack(w, h), CoCmd_Pack(options, val), range});
}

void CoCmd_Scrollbar(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t val,
                     uint16_t size, uint16_t range) {
    Send({CMD_SCROLLBAR, CoCmd_Pack(x, y), CoCmd_Pack(w, h), CoCmd_Pack(options, val),
          CoCmd_Pack(size, range)});
}

void CoCmd_Toggle(int16_t x, int16_t y, int16_t w, int16_t font, uint16_t options, uint16_t state,
                  const char* text) {
    Send({CMD_TOGGLE, CoCmd_Pack(x, y), CoCmd_Pack(w, font), CoCmd_Pack(options, state)}, text);
}

void CoCmd_Gauge(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t major, uint16_t minor,
                 uint16_t val, uint16_t range) {
    Send({CMD_GAUGE, CoCmd_Pack(x, y), CoCmd_Pack(r, options), CoCmd_Pack(major, minor),
          CoCmd_Pack(val, range)});
}

void CoCmd_Clock(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t h, uint16_t m,
                 uint16_t s, uint16_t ms) {
    Send(
        {CMD_CLOCK, CoCmd_Pack(x, y), CoCmd_Pack(r, options), CoCmd_Pack(h, m), CoCmd_Pack(s, ms)});
}

void CoCmd_Spinner(int16_t x, int16_t y, uint16_t style, uint16_t scale) {
    Send({CMD_SPINNER, CoCmd_Pack(x, y), CoCmd_Pack(style, scale)});
}

void CoCmd_Stop() {
    Send({CMD_STOP});
}
void CoCmd_MemZero(uint32_t ptr, uint32_t num) {
    Send({CMD_MEMZERO, ptr, num});
}
void CoCmd_MemCpy(uint32_t dest, uint32_t src, uint32_t num) {
    Send({CMD_MEMCPY, dest, src, num});
}

void CoCmd_BitmapTransform(const int32_t xy[6], const int32_t txy[6], uint16_t result) {
    // Fourteen words, 56 bytes; the compiler does not check the [6], so both arrays must hold six
    // values.
    Send({CMD_BITMAP_TRANSFORM, U(xy[0]), U(xy[1]), U(xy[2]), U(xy[3]), U(xy[4]), U(xy[5]),
          U(txy[0]), U(txy[1]), U(txy[2]), U(txy[3]), U(txy[4]), U(txy[5]), result});
}

void CoCmd_LoadIdentity() {
    Send({CMD_LOADIDENTITY});
}
void CoCmd_Translate(int32_t tx, int32_t ty) {
    Send({CMD_TRANSLATE, U(tx), U(ty)});
}
void CoCmd_Scale(int32_t sx, int32_t sy) {
    Send({CMD_SCALE, U(sx), U(sy)});
}
void CoCmd_Rotate(int32_t a) {
    Send({CMD_ROTATE, U(a)});
}
void CoCmd_SetMatrix() {
    Send({CMD_SETMATRIX});
}

void CoCmd_Track(int16_t x, int16_t y, int16_t w, int16_t h, int16_t tag) {
    // The tag is sign-extended: -1 fills the whole word with ones, unlike a packed field, which
    // keeps 16 bits.
    Send({CMD_TRACK, CoCmd_Pack(x, y), CoCmd_Pack(w, h), U(tag)});
}

void CoCmd_Number(int16_t x, int16_t y, int16_t font, uint16_t options, int32_t n) {
    Send({CMD_NUMBER, CoCmd_Pack(x, y), CoCmd_Pack(font, options), U(n)});
}

void CoCmd_Screensaver() {
    Send({CMD_SCREENSAVER});
}

void CoCmd_Sketch(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t ptr, uint16_t format) {
    Send({CMD_SKETCH, CoCmd_Pack(x, y), CoCmd_Pack(w, h), ptr, format});
}

void CoCmd_RomFont(uint32_t font, uint32_t romSlot) {
    Send({CMD_ROMFONT, font, romSlot});
}

void CoCmd_SetBitmap(uint32_t addr, uint16_t format, uint16_t width, uint16_t height) {
    Send({CMD_SETBITMAP, addr, CoCmd_Pack(format, width), height});
}
