/*
 * Queues co-processor commands in the chip's ring and keeps a local copy of the write offset,
 * g_offset. Demo_CmdBegin loads that offset from the chip and opens a write frame, the encoders
 * send words and strings into it, and Demo_CmdEnd closes it and publishes the new offset, which
 * starts execution. Results are read back out of the ring, after Demo_CmdWait. Room is not checked
 * inside a frame, so a caller has to stay within 4092 bytes; only Demo_CmdStream splits its data
 * and waits for space.
 */
#include "DemoCmd.h"

#include "BusPins.h"
#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "DemoDl.h"

namespace {

constexpr uint32_t kRingMask = RAM_CMD_SIZE - 1;
// One word stays free, because a completely full ring would have equal read and write offsets and
// look empty.
constexpr uint32_t kRingUsable = RAM_CMD_SIZE - 4;
constexpr uint32_t kChunk = 1000;

uint16_t g_offset = 0;

// The ring is 4096 bytes but the chip's address space goes on after it: a
// frame that reaches the end of the ring is closed and reopened at RAM_CMD
// so that the following bytes land at the ring's start.
void Advance(uint32_t bytes) {
    // The wrap is noticed only when the offset lands exactly on 0, as in (4092 + 4) & 4095. Words
    // must therefore start at multiples of 4; an unaligned one could step over 0 and run on past
    // the ring.
    g_offset = uint16_t((g_offset + bytes) & kRingMask);
    if (g_offset == 0) {
        MCU_CShigh();
        MCU_CSlow();
        MCU_SendAddrWrite(RAM_CMD);
    }
}

void SendByte(uint8_t b) {
    MCU_Send8(b);
    Advance(1);
}

void WaitIdle() {
    for (;;) {
        uint16_t rd = MCU_Rd16(REG_CMD_READ);
        uint16_t wr = MCU_Rd16(REG_CMD_WRITE);
        // The fault value ends the wait too, because a faulted co-processor no longer moves its
        // read offset and the two would not meet. Callers are not told which case it was.
        if (rd == wr || rd == kCoprocessorFault) return;
    }
}

} // namespace

void Demo_CmdBegin() {
    WaitIdle();
    g_offset = uint16_t(MCU_Rd32(REG_CMD_WRITE) & kRingMask);
    MCU_CSlow();
    MCU_SendAddrWrite(RAM_CMD + g_offset);
}

void Demo_CmdEnd() {
    MCU_CShigh();
    MCU_Wr32(REG_CMD_WRITE, g_offset);
}

void Demo_CmdWait() {
    WaitIdle();
    g_offset = uint16_t(MCU_Rd32(REG_CMD_WRITE) & kRingMask);
}

uint16_t Demo_CmdOffset() {
    return g_offset;
}

void Demo_Word(uint32_t word) {
    MCU_Send32(word);
    Advance(4);
}

// The terminator is sent even when the text already fills its words: "ABC" takes 4 bytes, "ABCD"
// takes 8. This keeps the offset aligned for the next command.
void Demo_String(const char* text) {
    uint32_t n = 0;
    for (const char* p = text; *p; ++p, ++n)
        SendByte(uint8_t(*p));
    // The 0 byte and zeros up to the next word.
    do {
        SendByte(0);
        ++n;
    } while (n % 4 != 0);
}

void Demo_CmdStream(const uint8_t* data, uint32_t length) {
    uint32_t pos = 0;
    while (pos < length) {
        uint32_t left = length - pos;
        // 1000 is a multiple of 4, so padding zeros can only follow the last chunk and never land
        // inside the data. With 1001 bytes left all go at once, padded to 1004, which avoids a
        // final chunk of a single byte.
        uint32_t chunk = left > kChunk + 1 ? kChunk : left;
        uint32_t padded = (chunk + 3) & ~3u;
        for (;;) {
            uint32_t rd = MCU_Rd32(REG_CMD_READ);
            // A faulted co-processor takes nothing more: stop feeding it.
            if ((rd & 0xFFFF) == kCoprocessorFault) return;
            // The unread bytes are the distance from read to write offset modulo the ring:
            // g_offset 100 and rd 4000 give 196, leaving 3896 free.
            uint32_t space = kRingUsable - ((g_offset - rd) & kRingMask);
            if (space >= kChunk && space >= padded) break;
        }
        MCU_CSlow();
        MCU_SendAddrWrite(RAM_CMD + g_offset);
        for (uint32_t i = 0; i < padded; ++i)
            SendByte(i < chunk ? data[pos + i] : 0);
        MCU_CShigh();
        MCU_Wr32(REG_CMD_WRITE, g_offset);
        pos += chunk;
    }
}

int Demo_WriteBlob(const uint8_t* data, uint32_t length, uint32_t address) {
    if (length > 65535) return -1;
    // This bypasses the ring and leaves g_offset alone. It drives the chip select itself, so it
    // must not be called inside a command frame.
    MCU_CSlow();
    MCU_SendAddrWrite(address);
    for (uint32_t i = 0; i < length; ++i)
        MCU_Send8(data[i]);
    MCU_CShigh();
    return 0;
}

uint32_t Demo_Result(uint32_t k) {
    // The mask covers a command that ended at the end of the ring: with g_offset 0 and k 1 the
    // word at offset 4092 is read.
    return MCU_Rd32(RAM_CMD + ((g_offset - 4 * k) & kRingMask));
}

namespace {

// Masking lo removes its sign extension, which would otherwise overwrite hi: Pair(-1, 2) is
// 0x0002FFFF.
uint32_t Pair(int32_t lo, int32_t hi) {
    return (uint32_t(lo) & 0xFFFF) | uint32_t(hi) << 16;
}

} // namespace

void Demo_DlStart() {
    Demo_Word(CMD_DLSTART);
}
void Demo_Swap() {
    Demo_Word(CMD_SWAP);
}

void Demo_FgColor(uint32_t rgb) {
    Demo_Word(CMD_FGCOLOR);
    Demo_Word(rgb);
}

void Demo_Gradient(int16_t x0, int16_t y0, uint32_t rgb0, int16_t x1, int16_t y1, uint32_t rgb1) {
    Demo_Word(CMD_GRADIENT);
    Demo_Word(Pair(x0, y0));
    Demo_Word(rgb0);
    Demo_Word(Pair(x1, y1));
    Demo_Word(rgb1);
}

void Demo_Text(int16_t x, int16_t y, int16_t font, uint16_t options, const char* text) {
    Demo_Word(CMD_TEXT);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(font, options));
    Demo_String(text);
}

void Demo_Button(int16_t x, int16_t y, int16_t w, int16_t h, int16_t font, uint16_t options,
                 const char* text) {
    Demo_Word(CMD_BUTTON);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(w, h));
    Demo_Word(Pair(font, options));
    Demo_String(text);
}

void Demo_Slider(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t value,
                 uint16_t range) {
    Demo_Word(CMD_SLIDER);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(w, h));
    Demo_Word(Pair(options, value));
    Demo_Word(range);
}

void Demo_Toggle(int16_t x, int16_t y, int16_t w, int16_t font, uint16_t options, uint16_t state,
                 const char* text) {
    Demo_Word(CMD_TOGGLE);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(w, font));
    Demo_Word(Pair(options, state));
    Demo_String(text);
}

void Demo_Gauge(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t major, uint16_t minor,
                uint16_t value, uint16_t range) {
    Demo_Word(CMD_GAUGE);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(r, options));
    Demo_Word(Pair(major, minor));
    Demo_Word(Pair(value, range));
}

void Demo_Calibrate() {
    Demo_Word(CMD_CALIBRATE);
    Demo_Word(0);
}

void Demo_MemCpy(uint32_t dest, uint32_t src, uint32_t count) {
    Demo_Word(CMD_MEMCPY);
    Demo_Word(dest);
    Demo_Word(src);
    Demo_Word(count);
}

void Demo_Append(uint32_t address, uint32_t count) {
    Demo_Word(CMD_APPEND);
    Demo_Word(address);
    Demo_Word(count);
}

void Demo_Inflate(uint32_t address) {
    Demo_Word(CMD_INFLATE);
    Demo_Word(address);
}

void Demo_GetPtr() {
    Demo_Word(CMD_GETPTR);
    Demo_Word(0);
}

void Demo_LoadImage(uint32_t address, uint32_t options) {
    Demo_Word(CMD_LOADIMAGE);
    Demo_Word(address);
    Demo_Word(options);
}

// The three zeros are placeholders that the co-processor overwrites with address, width and
// height, read back as Demo_Result(3), Demo_Result(2) and Demo_Result(1).
void Demo_GetProps() {
    Demo_Word(CMD_GETPROPS);
    Demo_Word(0);
    Demo_Word(0);
    Demo_Word(0);
}

void Demo_SetFont(uint32_t font, uint32_t address) {
    Demo_Word(CMD_SETFONT);
    Demo_Word(font);
    Demo_Word(address);
}

void Demo_Track(int16_t x, int16_t y, int16_t w, int16_t h, int16_t tag) {
    Demo_Word(CMD_TRACK);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(w, h));
    Demo_Word(uint32_t(int32_t(tag)));
}

void Demo_Number(int16_t x, int16_t y, int16_t font, uint16_t options, int32_t value) {
    Demo_Word(CMD_NUMBER);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(font, options));
    Demo_Word(uint32_t(value));
}

void Demo_SetRotate(uint32_t rotation) {
    Demo_Word(CMD_SETROTATE);
    Demo_Word(rotation);
}

void Demo_Snapshot2(uint32_t format, uint32_t address, int16_t x, int16_t y, int16_t w, int16_t h) {
    Demo_Word(CMD_SNAPSHOT2);
    Demo_Word(format);
    Demo_Word(address);
    Demo_Word(Pair(x, y));
    Demo_Word(Pair(w, h));
}

void Demo_SetBase(uint32_t base) {
    Demo_Word(CMD_SETBASE);
    Demo_Word(base);
}

void Demo_SetBitmap(uint32_t address, uint16_t format, uint16_t width, uint16_t height) {
    Demo_Word(CMD_SETBITMAP);
    Demo_Word(address);
    Demo_Word(Pair(format, width));
    Demo_Word(height);
}

void Demo_CmdResetForTest() {
    g_offset = 0;
}
