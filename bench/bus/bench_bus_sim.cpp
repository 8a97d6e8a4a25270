// The bus on the simulated chip: pin operations per byte and host CPU time per
// simulated bus byte.  The simulated bus must move at least 2 MB per second
// of host time, so that a display frame costs well under a millisecond in
// tests; the program exits with status 1 when it does not.
#include "BenchClock.h"
#include "BusPins.h"
#include "ChipAccess.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimRig.h"

#include <cstdio>
#include <vector>

namespace {

constexpr double kRequiredBytesPerSecond = 2e6;

struct PinOps {
    double writes, reads;
};

PinOps OpsPerByte(bool receive, int bytes) {
    uint64_t w0 = 0, r0 = 0;
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso}) {
        w0 += SimWire_Counters(gpio).writes;
        r0 += SimWire_Counters(gpio).reads;
    }
    for (int i = 0; i < bytes; ++i)
        receive ? (void)MCU_SPIRead() : (void)MCU_SPIReadWrite(static_cast<uint8_t>(i));
    uint64_t w1 = 0, r1 = 0;
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso}) {
        w1 += SimWire_Counters(gpio).writes;
        r1 += SimWire_Counters(gpio).reads;
    }
    return {double(w1 - w0) / bytes, double(r1 - r0) / bytes};
}

} // namespace

int main() {
    ChipOptions options;
    options.startActive = true;
    options.logFrames = false;
    SimRig rig(options);
    HalContext ctx;
    Hal_Init(&ctx);

    MCU_CSlow();
    MCU_SendAddrRead(RAM_G);
    const PinOps rx = OpsPerByte(true, 1000);
    MCU_CShigh();
    MCU_CSlow();
    MCU_SendAddrWrite(RAM_G);
    const PinOps tx = OpsPerByte(false, 1000);
    MCU_CShigh();
    printf("pin operations per transmitted byte: %.0f writes, %.0f reads\n", tx.writes, tx.reads);
    printf("pin operations per received byte:    %.0f writes, %.0f reads\n", rx.writes, rx.reads);

    const uint32_t size = 1u << 20;
    std::vector<uint8_t> block(size);
    for (uint32_t i = 0; i < size; ++i)
        block[i] = static_cast<uint8_t>(i * 13);
    const int rounds = 4;
    const double tWrite = SecondsOf([&] {
        for (int r = 0; r < rounds; ++r)
            Hal_WrMem(&ctx, RAM_G, block.data(), size);
    });
    const double tRead = SecondsOf([&] {
        for (int r = 0; r < rounds; ++r)
            Hal_RdMem(&ctx, RAM_G, block.data(), size);
    });
    // Display-list words through the co-processor: the per-frame path.
    const int frames = 200;
    const int wordsPerFrame = 300;
    const double tFrames = SecondsOf([&] {
        for (int f = 0; f < frames; ++f) {
            Hal_WrCmd32(&ctx, 0xFFFFFF00); // CMD_DLSTART
            for (int w = 0; w < wordsPerFrame; ++w)
                Hal_WrCmd32(&ctx, 0x04000000u | uint32_t(w));
            Hal_WrCmd32(&ctx, 0);
            Hal_WrCmd32(&ctx, 0xFFFFFF01); // CMD_SWAP
            Hal_WaitCmdIdle(&ctx);
        }
    });
    const double writeRate = double(size) * rounds / tWrite;
    const double readRate = double(size) * rounds / tRead;
    const double frameBytes = (wordsPerFrame + 3) * 7.0 + 2 * 6.0; // 3+4 per word, two 16-bit polls
    printf(
        "host time per simulated bus byte: write %.1f ns (%.1f MB/s), read %.1f ns (%.1f MB/s)\n",
        1e9 / writeRate, writeRate / 1e6, 1e9 / readRate, readRate / 1e6);
    printf("display frame of %d words, one word per frame of the bus: %.1f us (%.0f bus bytes)\n",
           wordsPerFrame, 1e6 * tFrames / frames, frameBytes);
    const bool ok = writeRate >= kRequiredBytesPerSecond && readRate >= kRequiredBytesPerSecond;
    printf("%s: simulated bus %s 2 MB/s\n", ok ? "ok" : "FAIL",
           ok ? "moves at least" : "is slower than");
    return ok ? 0 : 1;
}
