// Context-free chip access: one chip-select frame per call, one dummy byte
// (sent as 0) before read data.
#include "ChipAccess.h"

#include "BusPins.h"

// The mask keeps address bits 21-16 so that bit 7 is free for the write mark. REG_PCLK, 0x302070,
// goes out as B0 20 70.
void MCU_SendAddrWrite(uint32_t address) {
    MCU_SPIReadWrite(static_cast<uint8_t>(((address >> 16) & 0x3F) | 0x80));
    MCU_SPIReadWrite(static_cast<uint8_t>(address >> 8));
    MCU_SPIReadWrite(static_cast<uint8_t>(address));
}

// The single dummy byte is fixed here, while Hal.cpp follows its context's dummyBytes. Use this
// only while the chip is set to one dummy byte, or the data that follows is read one byte off.
void MCU_SendAddrRead(uint32_t address) {
    MCU_SPIReadWrite(static_cast<uint8_t>((address >> 16) & 0x3F));
    MCU_SPIReadWrite(static_cast<uint8_t>(address >> 8));
    MCU_SPIReadWrite(static_cast<uint8_t>(address));
    MCU_SPIReadWrite(0);
}

void MCU_Send8(uint8_t value) {
    MCU_SPIReadWrite(value);
}

void MCU_Send16(uint16_t value) {
    MCU_SPIReadWrite(static_cast<uint8_t>(value));
    MCU_SPIReadWrite(static_cast<uint8_t>(value >> 8));
}

// 0x26000007 leaves as 07 00 00 26.
void MCU_Send32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        MCU_SPIReadWrite(static_cast<uint8_t>(value >> shift));
}

// A failed receive returns a negative code; as the bus layer does, keep the
// low 8 bits of whatever came back.
uint8_t MCU_Recv8() {
    // With the sysfs pins, a closed MISO line gives -11000, which becomes 0x08 here, so the caller
    // cannot tell it from data.
    return static_cast<uint8_t>(MCU_SPIRead());
}

uint16_t MCU_Recv16() {
    // The low byte is read in its own statement because C++ leaves the operand order of | open,
    // and the bus delivers that byte first.
    uint16_t low = MCU_Recv8();
    return static_cast<uint16_t>(low | MCU_Recv8() << 8);
}

uint32_t MCU_Recv32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(MCU_Recv8()) << shift;
    return value;
}

void MCU_Wr8(uint32_t address, uint8_t value) {
    MCU_CSlow();
    MCU_SendAddrWrite(address);
    MCU_Send8(value);
    MCU_CShigh();
}

void MCU_Wr16(uint32_t address, uint16_t value) {
    MCU_CSlow();
    MCU_SendAddrWrite(address);
    MCU_Send16(value);
    MCU_CShigh();
}

void MCU_Wr32(uint32_t address, uint32_t value) {
    MCU_CSlow();
    MCU_SendAddrWrite(address);
    MCU_Send32(value);
    MCU_CShigh();
}

uint8_t MCU_Rd8(uint32_t address) {
    MCU_CSlow();
    MCU_SendAddrRead(address);
    // Kept in a local so that chip select rises after the last data byte and before the return.
    uint8_t value = MCU_Recv8();
    MCU_CShigh();
    return value;
}

uint16_t MCU_Rd16(uint32_t address) {
    MCU_CSlow();
    MCU_SendAddrRead(address);
    uint16_t value = MCU_Recv16();
    MCU_CShigh();
    return value;
}

uint32_t MCU_Rd32(uint32_t address) {
    MCU_CSlow();
    MCU_SendAddrRead(address);
    uint32_t value = MCU_Recv32();
    MCU_CShigh();
    return value;
}

void MCU_HostCommand(uint8_t command, uint8_t parameter) {
    MCU_CSlow();
    MCU_SPIReadWrite(command);
    MCU_SPIReadWrite(parameter);
    MCU_SPIReadWrite(0);
    MCU_CShigh();
}
