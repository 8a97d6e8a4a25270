// Chip access bound to a HalContext: the display controller's transport for
// the graphics command layer, and its own start-up.
#pragma once

#include <cstdint>

enum HalState : uint32_t {
    kHalIdle = 0,
    kHalReading = 1,
    kHalWriting = 2,
};

struct HalContext {
    uint32_t state;     // HalState
    uint8_t spiWidth;   // 0 single, 1 dual, 2 quad (as written to REG_SPI_WIDTH)
    uint8_t dummyBytes; // dummy bytes before read data: 1 or 2
};

// Panel timing programmed by Hal_BringUp; hsize x vsize is the screen size.
struct DisplaySettings {
    uint16_t hsize;
    uint16_t vsize;
    uint16_t hcycle;
    uint16_t hoffset;
    uint16_t hsync0;
    uint16_t hsync1;
    uint16_t vcycle;
    uint16_t voffset;
    uint16_t vsync0;
    uint16_t vsync1;
    uint8_t swizzle;
    uint8_t pclkPol;
    uint8_t cspread;
    uint8_t dither;
    uint8_t pclk;
};

// The values Hal_BringUp writes.
extern const DisplaySettings kPanelSettings;
// Filled once by Hal_BringUp, read-only afterwards (all zero before).
extern DisplaySettings g_displaySettings;

void Hal_Init(HalContext* ctx);

void Hal_StartWrite(HalContext* ctx, uint32_t address);
// The caller receives the dummy bytes before the data.
void Hal_StartRead(HalContext* ctx, uint32_t address);
// Opens a stream of co-processor words at REG_CMDB_WRITE, of any length and
// without asking for ring space (the caller knows there is room).
void Hal_StartCmdTransfer(HalContext* ctx);
// Opens the REG_CMDB_WRITE frame of one command of `bytes` bytes (whole
// words) once the ring has room for all of it, so that nothing unread is
// overwritten.  The free space is kept as last read less what was written
// since, and REG_CMDB_SPACE is read again only when the command does not fit
// in it (then every millisecond until it fits); any other write that
// touches the ring (RAM_CMD, its offsets, a co-processor reset, a stream of
// Hal_StartCmdTransfer) and Hal_Init forget it.  False, with nothing
// opened, when the command never fits: the co-processor faulted (the
// caller's wait resets it), it is longer than kCmdRingSpace, or the read
// offset stood still for about two seconds of polls (a chip that stopped
// answering); the last two print one line (repeats collapsed), and while the
// offset stays where it stalled, commands are dropped without waiting.
bool Hal_StartCmd(HalContext* ctx, uint32_t bytes);
void Hal_EndTransfer(HalContext* ctx);

// Writing: sends and returns 0.  Otherwise: receives (lowest part first).
uint8_t Hal_Transfer8(HalContext* ctx, uint8_t value);
uint16_t Hal_Transfer16(HalContext* ctx, uint16_t value);
uint32_t Hal_Transfer32(HalContext* ctx, uint32_t value);

uint8_t Hal_Rd8(HalContext* ctx, uint32_t address);
uint16_t Hal_Rd16(HalContext* ctx, uint32_t address);
uint32_t Hal_Rd32(HalContext* ctx, uint32_t address);
void Hal_Wr8(HalContext* ctx, uint32_t address, uint8_t value);
void Hal_Wr16(HalContext* ctx, uint32_t address, uint16_t value);
void Hal_Wr32(HalContext* ctx, uint32_t address, uint32_t value);
void Hal_RdMem(HalContext* ctx, uint32_t address, uint8_t* buffer, uint32_t length);
void Hal_WrMem(HalContext* ctx, uint32_t address, const uint8_t* data, uint32_t length);

// Frame of three bytes: command, 0, 0.  The state is left as it was.
void Hal_HostCommand(HalContext* ctx, uint8_t command);

// width 0-2, dummy 1 or 2; -1 (nothing sent) otherwise.
int Hal_SetSpiWidth(HalContext* ctx, uint8_t width, uint8_t dummy);

// One co-processor word in its own chip-select frame, once it fits
// (Hal_StartCmd; dropped on a faulted co-processor).
void Hal_WrCmd32(HalContext* ctx, uint32_t word);
// Streams a block to the co-processor in chunks of the free ring space (the
// same known free space as Hal_StartCmd; on a full ring it waits as that
// does, and a fault drops the rest).  The
// length is rounded up to a multiple of 4; the bytes past `length` are sent
// as zeros (the buffer is never read beyond `length`).
void Hal_WrCmdBuf(HalContext* ctx, const uint8_t* data, uint32_t length);
// Polls REG_CMD_READ and REG_CMD_WRITE until equal (the whole ring is then
// known free); returns the read offset.
// No time limit; a co-processor fault (REG_CMD_READ 0xFFF) is reset with
// Hal_ResetCoprocessor and ends the wait (returning 0).
uint16_t Hal_WaitCmdIdle(HalContext* ctx);
// Prints one line, holds REG_CPURESET, zeroes REG_CMD_READ and REG_CMD_WRITE
// and releases the reset (the free space is read again before the next command).
void Hal_ResetCoprocessor(HalContext* ctx);

// Write frames opened so far (Hal_StartWrite and everything built on it):
// the frame loop tells from it whether anything but its own frame wrote the
// chip, which then has to get the next frame whatever its words.
uint32_t Hal_WriteFrames();
// Co-processor resets so far (Hal_ResetCoprocessor).
uint32_t Hal_CoprocessorResets();
// Tests only: both counts back to 0.
void Hal_ResetCountersForTest();

void Hal_PowerCycle(HalContext* ctx);
// Streams the touch patch file (TouchPatch_Path(), by default kTouchPatchFile
// in the working folder) and
// waits for it to run; without a valid file it prints one line and sends
// nothing.
void Hal_LoadTouchPatch(HalContext* ctx);
void Hal_BringUp(HalContext* ctx);
