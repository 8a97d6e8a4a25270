// Chip access bound to a HalContext.
#include "Hal.h"

#include "BusPins.h"
#include "ChipRegisters.h"

#include <cstdio>

namespace {

uint32_t g_writeFrames = 0;
uint32_t g_coprocessorResets = 0;

void SendAddress(uint32_t address, bool write) {
    uint8_t top = static_cast<uint8_t>((address >> 16) & 0x3F);
    MCU_SPIReadWrite(write ? static_cast<uint8_t>(top | 0x80) : top);
    MCU_SPIReadWrite(static_cast<uint8_t>(address >> 8));
    MCU_SPIReadWrite(static_cast<uint8_t>(address));
}

// Opens a read frame and clocks in the dummy bytes.
void OpenRead(HalContext* ctx, uint32_t address) {
    Hal_StartRead(ctx, address);
    for (int i = 0; i < ctx->dummyBytes; ++i)
        Hal_Transfer8(ctx, 0);
}

} // namespace

void Hal_Init(HalContext* ctx) {
    ctx->state = kHalIdle;
    ctx->spiWidth = 0;
    ctx->dummyBytes = 1;
}

void Hal_StartWrite(HalContext* ctx, uint32_t address) {
    ++g_writeFrames;
    MCU_CSlow();
    SendAddress(address, true);
    ctx->state = kHalWriting;
}

void Hal_StartRead(HalContext* ctx, uint32_t address) {
    MCU_CSlow();
    SendAddress(address, false);
    ctx->state = kHalReading;
}

void Hal_StartCmdTransfer(HalContext* ctx) {
    Hal_StartWrite(ctx, REG_CMDB_WRITE);
}

void Hal_EndTransfer(HalContext* ctx) {
    MCU_CShigh();
    ctx->state = kHalIdle;
}

uint8_t Hal_Transfer8(HalContext* ctx, uint8_t value) {
    if (ctx->state == kHalWriting) {
        MCU_SPIReadWrite(value);
        return 0;
    }
    return static_cast<uint8_t>(MCU_SPIRead());
}

uint16_t Hal_Transfer16(HalContext* ctx, uint16_t value) {
    uint16_t low = Hal_Transfer8(ctx, static_cast<uint8_t>(value));
    uint16_t high = Hal_Transfer8(ctx, static_cast<uint8_t>(value >> 8));
    return static_cast<uint16_t>(low | high << 8);
}

uint32_t Hal_Transfer32(HalContext* ctx, uint32_t value) {
    uint32_t low = Hal_Transfer16(ctx, static_cast<uint16_t>(value));
    uint32_t high = Hal_Transfer16(ctx, static_cast<uint16_t>(value >> 16));
    return low | high << 16;
}

uint8_t Hal_Rd8(HalContext* ctx, uint32_t address) {
    OpenRead(ctx, address);
    uint8_t value = Hal_Transfer8(ctx, 0);
    Hal_EndTransfer(ctx);
    return value;
}

uint16_t Hal_Rd16(HalContext* ctx, uint32_t address) {
    OpenRead(ctx, address);
    uint16_t value = Hal_Transfer16(ctx, 0);
    Hal_EndTransfer(ctx);
    return value;
}

uint32_t Hal_Rd32(HalContext* ctx, uint32_t address) {
    OpenRead(ctx, address);
    uint32_t value = Hal_Transfer32(ctx, 0);
    Hal_EndTransfer(ctx);
    return value;
}

void Hal_Wr8(HalContext* ctx, uint32_t address, uint8_t value) {
    Hal_StartWrite(ctx, address);
    Hal_Transfer8(ctx, value);
    Hal_EndTransfer(ctx);
}

void Hal_Wr16(HalContext* ctx, uint32_t address, uint16_t value) {
    Hal_StartWrite(ctx, address);
    Hal_Transfer16(ctx, value);
    Hal_EndTransfer(ctx);
}

void Hal_Wr32(HalContext* ctx, uint32_t address, uint32_t value) {
    Hal_StartWrite(ctx, address);
    Hal_Transfer32(ctx, value);
    Hal_EndTransfer(ctx);
}

void Hal_RdMem(HalContext* ctx, uint32_t address, uint8_t* buffer, uint32_t length) {
    OpenRead(ctx, address);
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = Hal_Transfer8(ctx, 0);
    Hal_EndTransfer(ctx);
}

void Hal_WrMem(HalContext* ctx, uint32_t address, const uint8_t* data, uint32_t length) {
    Hal_StartWrite(ctx, address);
    for (uint32_t i = 0; i < length; ++i)
        Hal_Transfer8(ctx, data[i]);
    Hal_EndTransfer(ctx);
}

void Hal_HostCommand(HalContext* /*ctx*/, uint8_t command) {
    MCU_CSlow();
    MCU_SPIReadWrite(command);
    MCU_SPIReadWrite(0);
    MCU_SPIReadWrite(0);
    MCU_CShigh();
}

int Hal_SetSpiWidth(HalContext* ctx, uint8_t width, uint8_t dummy) {
    if (width > 2 || (dummy != 1 && dummy != 2)) return -1;
    Hal_Wr8(ctx, REG_SPI_WIDTH, static_cast<uint8_t>(width | (dummy == 2 ? 4 : 0)));
    ctx->spiWidth = width;
    ctx->dummyBytes = dummy;
    return 0;
}

void Hal_WrCmd32(HalContext* ctx, uint32_t word) {
    Hal_StartCmdTransfer(ctx);
    Hal_Transfer32(ctx, word);
    Hal_EndTransfer(ctx);
}

void Hal_WrCmdBuf(HalContext* ctx, const uint8_t* data, uint32_t length) {
    uint32_t remaining = (length + 3u) & ~3u;
    uint32_t sent = 0;
    while (remaining > 0) {
        uint32_t space = Hal_Rd16(ctx, REG_CMDB_SPACE) & 0xFFCu;
        // A faulted co-processor never frees space: the rest of the data is
        // dropped and the caller's wait resets it.
        if (space == 0 && Hal_Rd16(ctx, REG_CMD_READ) == kCoprocessorFault) return;
        uint32_t chunk = space < remaining ? space : remaining;
        Hal_StartCmdTransfer(ctx);
        for (uint32_t i = 0; i < chunk; ++i, ++sent)
            Hal_Transfer8(ctx, sent < length ? data[sent] : 0);
        Hal_EndTransfer(ctx);
        remaining -= chunk;
    }
}

uint16_t Hal_WaitCmdIdle(HalContext* ctx) {
    for (;;) {
        uint16_t readOffset = Hal_Rd16(ctx, REG_CMD_READ);
        uint16_t writeOffset = Hal_Rd16(ctx, REG_CMD_WRITE);
        // A faulted co-processor never drains: reset it instead of waiting for ever.
        if (readOffset == kCoprocessorFault) {
            Hal_ResetCoprocessor(ctx);
            return 0;
        }
        if (readOffset == writeOffset) return readOffset;
    }
}

void Hal_ResetCoprocessor(HalContext* ctx) {
    printf("Co-processor fault, resetting the co-processor\n");
    ++g_coprocessorResets;
    Hal_Wr8(ctx, REG_CPURESET, 1);
    Hal_Wr16(ctx, REG_CMD_READ, 0);
    Hal_Wr16(ctx, REG_CMD_WRITE, 0);
    Hal_Wr8(ctx, REG_CPURESET, 0);
}

uint32_t Hal_WriteFrames() {
    return g_writeFrames;
}

uint32_t Hal_CoprocessorResets() {
    return g_coprocessorResets;
}

void Hal_ResetCountersForTest() {
    g_writeFrames = 0;
    g_coprocessorResets = 0;
}
