// Chip access bound to a HalContext.
#include "Hal.h"

#include "BusPins.h"
#include "ChipRegisters.h"
#include "PlatformTime.h"
#include "RepeatedMessage.h"

#include <cstdio>

namespace {

// Between two reads of the free space while the co-processor works.
constexpr uint32_t kCmdSpacePollMs = 1;
// Polls without the read offset moving before the wait gives up: a chip that
// stopped answering (every read 0) never frees space, and the frame loop
// must go on.  No command the programs send takes the co-processor this long.
constexpr uint32_t kCmdSpaceStallPolls = 2000;

uint32_t g_writeFrames = 0;
uint32_t g_coprocessorResets = 0;
// Ring bytes known to be free: REG_CMDB_SPACE as last read, less what was
// written at REG_CMDB_WRITE since.  The co-processor only ever frees more,
// so a command that fits in it can be written without asking the chip.  Any
// other write that touches the ring makes it 0 (unknown).
uint32_t g_cmdFree = 0;
RepeatedMessage g_tooLong{};
RepeatedMessage g_stalled{};
// The read offset at which the ring was found stalled, -1 when it is not:
// while it stands there, commands are dropped at once instead of waiting
// again for each of them.
int32_t g_stalledAt = -1;

bool TouchesRing(uint32_t address) {
    return (address >= RAM_CMD && address < RAM_CMD + RAM_CMD_SIZE) || address == REG_CMD_READ ||
           address == REG_CMD_WRITE || address == REG_CMDB_WRITE || address == REG_CPURESET;
}

void NoteRead(uint32_t address, uint32_t value) {
    if (address == REG_CMDB_SPACE) g_cmdFree = value & 0xFFCu;
}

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
    g_cmdFree = 0;
    RepeatedMessage_Reset(&g_tooLong);
    RepeatedMessage_Reset(&g_stalled);
    g_stalledAt = -1;
    ctx->state = kHalIdle;
    ctx->spiWidth = 0;
    ctx->dummyBytes = 1;
}

void Hal_StartWrite(HalContext* ctx, uint32_t address) {
    ++g_writeFrames;
    if (TouchesRing(address)) g_cmdFree = 0;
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
    NoteRead(address, value);
    return value;
}

uint32_t Hal_Rd32(HalContext* ctx, uint32_t address) {
    OpenRead(ctx, address);
    uint32_t value = Hal_Transfer32(ctx, 0);
    Hal_EndTransfer(ctx);
    NoteRead(address, value);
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

namespace {

// Waits until `bytes` fit in the known free space, asking REG_CMDB_SPACE
// only when they do not fit yet; false when they never will: the command is
// longer than the ring, the co-processor faulted (it frees nothing more; the
// caller's wait resets it), or its read offset stood still for
// kCmdSpaceStallPolls polls (a chip that stopped answering; one line says so).
bool WaitCmdSpace(HalContext* ctx, uint32_t bytes) {
    if (g_cmdFree >= bytes) return true;
    if (bytes > kCmdRingSpace) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "Co-processor command of %u bytes is longer than the ring, not sent",
                      static_cast<unsigned>(bytes));
        if (RepeatedMessage_Check(&g_tooLong, line, TickTimer_Millis())) std::printf("%s\n", line);
        return false;
    }
    const char* const stalledLine = "Co-processor ring stays full, command not sent";
    int32_t lastRead = -1;
    for (uint32_t still = 0;; ++still) {
        Hal_Rd16(ctx, REG_CMDB_SPACE); // refreshes g_cmdFree
        if (g_cmdFree >= bytes) {
            g_stalledAt = -1;
            return true;
        }
        const uint16_t readOffset = Hal_Rd16(ctx, REG_CMD_READ);
        if (readOffset == kCoprocessorFault) return false;
        if (readOffset == g_stalledAt) { // still stalled: counted, not waited for
            RepeatedMessage_Check(&g_stalled, stalledLine, TickTimer_Millis());
            return false;
        }
        g_stalledAt = -1;
        if (readOffset != lastRead) {
            lastRead = readOffset;
            still = 0;
        } else if (still >= kCmdSpaceStallPolls) {
            g_stalledAt = readOffset;
            if (RepeatedMessage_Check(&g_stalled, stalledLine, TickTimer_Millis()))
                std::printf("%s\n", stalledLine);
            return false;
        }
        MCU_DelayMs(kCmdSpacePollMs);
    }
}

// Opens the frame for `bytes` that WaitCmdSpace found room for.
void OpenCmdFrame(HalContext* ctx, uint32_t bytes) {
    const uint32_t left = g_cmdFree - bytes;
    Hal_StartCmdTransfer(ctx); // forgets the free space, as any ring write does
    g_cmdFree = left;
}

} // namespace

bool Hal_StartCmd(HalContext* ctx, uint32_t bytes) {
    if (!WaitCmdSpace(ctx, bytes)) return false;
    OpenCmdFrame(ctx, bytes);
    return true;
}

void Hal_WrCmd32(HalContext* ctx, uint32_t word) {
    if (!Hal_StartCmd(ctx, 4)) return;
    Hal_Transfer32(ctx, word);
    Hal_EndTransfer(ctx);
}

void Hal_WrCmdBuf(HalContext* ctx, const uint8_t* data, uint32_t length) {
    uint32_t remaining = (length + 3u) & ~3u;
    uint32_t sent = 0;
    while (remaining > 0) {
        // Faulted: the rest of the data is dropped and the caller's wait resets it.
        if (!WaitCmdSpace(ctx, 4)) return;
        uint32_t chunk = g_cmdFree < remaining ? g_cmdFree : remaining;
        OpenCmdFrame(ctx, chunk);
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
        if (readOffset == writeOffset) {
            g_cmdFree = kCmdRingSpace;
            return readOffset;
        }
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
