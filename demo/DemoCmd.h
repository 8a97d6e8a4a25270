// The demo program's own co-processor command writer.  It works on the
// context-free chip access: a frame of commands is one chip-select frame
// written straight into the ring at RAM_CMD + offset, and writing
// REG_CMD_WRITE starts the co-processor.  Main thread only.
#pragma once

#include <cstdint>

// Waits for an idle co-processor, reads the write offset and opens the
// write frame at RAM_CMD + offset.
void Demo_CmdBegin();
// Closes the frame and starts the co-processor (REG_CMD_WRITE <- offset).
void Demo_CmdEnd();
// Waits until the co-processor is idle (or faulted) and re-reads the offset.
void Demo_CmdWait();
// Sends a payload through the ring in chunks with flow control (outside a
// Demo_CmdBegin/End frame).
void Demo_CmdStream(const uint8_t* data, uint32_t length);
// One write frame of length bytes at a graphics-memory address; -1 (nothing
// sent) above 65535 bytes.
int Demo_WriteBlob(const uint8_t* data, uint32_t length, uint32_t address);
// The k-th result word from the end of the last command (k >= 1), after
// Demo_CmdWait.
uint32_t Demo_Result(uint32_t k);
// The current write offset into the ring (0..4095).
uint16_t Demo_CmdOffset();

// Inside a frame: one word (a display-list instruction or a command
// parameter) and a string (bytes, 0 byte, zeros to a multiple of 4).
void Demo_Word(uint32_t word);
void Demo_String(const char* text);

// Command encoders; two 16-bit values share a word, the first in bits 0-15.
void Demo_DlStart();
void Demo_Swap();
void Demo_FgColor(uint32_t rgb);
void Demo_Gradient(int16_t x0, int16_t y0, uint32_t rgb0, int16_t x1, int16_t y1, uint32_t rgb1);
void Demo_Text(int16_t x, int16_t y, int16_t font, uint16_t options, const char* text);
void Demo_Button(int16_t x, int16_t y, int16_t w, int16_t h, int16_t font, uint16_t options,
                 const char* text);
void Demo_Slider(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t options, uint16_t value,
                 uint16_t range);
void Demo_Toggle(int16_t x, int16_t y, int16_t w, int16_t font, uint16_t options, uint16_t state,
                 const char* text);
void Demo_Gauge(int16_t x, int16_t y, int16_t r, uint16_t options, uint16_t major, uint16_t minor,
                uint16_t value, uint16_t range);
void Demo_Calibrate();
void Demo_MemCpy(uint32_t dest, uint32_t src, uint32_t count);
void Demo_Append(uint32_t address, uint32_t count);
void Demo_Inflate(uint32_t address);
void Demo_GetPtr();
void Demo_LoadImage(uint32_t address, uint32_t options);
void Demo_GetProps();
void Demo_SetFont(uint32_t font, uint32_t address);
void Demo_Track(int16_t x, int16_t y, int16_t w, int16_t h, int16_t tag);
void Demo_Number(int16_t x, int16_t y, int16_t font, uint16_t options, int32_t value);
void Demo_SetRotate(uint32_t rotation);
void Demo_Snapshot2(uint32_t format, uint32_t address, int16_t x, int16_t y, int16_t w, int16_t h);
void Demo_SetBase(uint32_t base);
void Demo_SetBitmap(uint32_t address, uint16_t format, uint16_t width, uint16_t height);

// Tests only: write offset 0, as at program start (Demo_ResetForTest).
void Demo_CmdResetForTest();
