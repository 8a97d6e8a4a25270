// Context-free chip access: every call is one chip-select frame on the bus
// of BusPins.h.  Used by the direct start-up and by the demo program.
#pragma once

#include <cstdint>

// Address phases: write form (bits 21-16 | 0x80, 15-8, 7-0) and read form
// (top bits 00, then one 0 dummy byte).
void MCU_SendAddrWrite(uint32_t address);
void MCU_SendAddrRead(uint32_t address);

// Lowest byte first.
void MCU_Send8(uint8_t value);
void MCU_Send16(uint16_t value);
void MCU_Send32(uint32_t value);
uint8_t MCU_Recv8();
uint16_t MCU_Recv16();
uint32_t MCU_Recv32();

void MCU_Wr8(uint32_t address, uint8_t value);
void MCU_Wr16(uint32_t address, uint16_t value);
void MCU_Wr32(uint32_t address, uint32_t value);
uint8_t MCU_Rd8(uint32_t address);
uint16_t MCU_Rd16(uint32_t address);
uint32_t MCU_Rd32(uint32_t address);

// Frame of three bytes: command, parameter, 0.
void MCU_HostCommand(uint8_t command, uint8_t parameter);

// Direct start-up: power-down pulse, ACTIVE, identity waits, panel timing,
// first display list, backlight ramp.  bounded: give up after ten failed
// reads of REG_ID (or of REG_CPURESET).  Returns 1 on success, 0 on give-up.
int MCU_ChipBringUp(bool bounded);
