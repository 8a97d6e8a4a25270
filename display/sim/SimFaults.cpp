#include "SimFaults.h"

#include <cstdio>

#include "BusPins.h"
#include "ChipModel.h"
#include "SimControl.h"
#include "SimWire.h"

namespace {

struct FaultRun {
    SimFaultOptions options;
    uint32_t random = 1;
    bool framesRunning = false; // bring-up reads stay clean
    uint64_t coprocessorFaults = 0;
    uint64_t flippedBits = 0;
    uint64_t reportedBits = 0;
    uint32_t frame = 0;
};

FaultRun faults;

uint32_t NextRandom() {
    // xorshift32: cheap enough for the per-bit path.
    uint32_t x = faults.random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    faults.random = x;
    return x;
}

// Sits where the chip model sat on the wire: every change goes on to the
// chip, and after a falling SCK edge (when the chip has put the next bit on
// MISO) the bit is sometimes flipped.
class GarbageReads : public SimWireChip {
  public:
    ChipModel* chip = nullptr;
    void OnPinChange(int gpio, int level) override {
        chip->OnPinChange(gpio, level);
        if (gpio != kGpioSck || level != 0 || !faults.framesRunning) return;
        if (SimWire_Level(kGpioCsN) != 0) return;
        if (NextRandom() % 1000 < uint32_t(faults.options.garbageReadPermille)) {
            uint8_t* levels = SimWire_Levels();
            levels[kGpioMiso] ^= 1;
            ++faults.flippedBits;
        }
    }
};

GarbageReads garbage;

} // namespace

void SimFaults_ConfigureChip(ChipModel& chip, const SimFaultOptions& options) {
    faults.options = options;
    faults.random = options.seed != 0 ? options.seed : 1;
    chip.Options().regIdDelayReads = options.regIdDelayReads;
    if (!options.controlFile.empty()) SimControl_Start(options.controlFile);
}

void SimFaults_AttachWire(ChipModel& chip) {
    // With run-time switches the filter is in place from the start, idle at 0.
    if (faults.options.garbageReadPermille <= 0 && faults.options.controlFile.empty()) return;
    garbage.chip = &chip;
    SimWire_AttachChip(&garbage);
    // The chip only needs these lines; the filter passes them on.
    static const int kWatched[] = {kGpioSck, kGpioCsN, kGpioPdN};
    SimWire_WatchOnly(kWatched, 3);
}

// Each injection is reported on standard error, so that a test can hold
// the display's reactions against it.
void SimFaults_OnFrame(ChipModel& chip) {
    faults.framesRunning = true;
    if (!faults.options.controlFile.empty()) {
        const SimControlRequest asked = SimControl_Take();
        if (asked.coprocessorPercent >= 0)
            faults.options.coprocessorFaultPercent = asked.coprocessorPercent;
        if (asked.garbagePermille >= 0) {
            faults.options.garbageReadPermille = asked.garbagePermille;
            std::fprintf(stderr, "sim: garbage reads now %d per mille\n", asked.garbagePermille);
        }
        for (int i = 0; i < asked.faultsNow; ++i) {
            chip.InjectCoprocessorFault();
            ++faults.coprocessorFaults;
            std::fprintf(stderr, "sim: co-processor fault injected after frame %u (asked)\n",
                         faults.frame + 1);
        }
    }
    ++faults.frame;
    if (faults.flippedBits != faults.reportedBits && faults.frame % 60 == 0) {
        std::fprintf(stderr, "sim: %llu read bits flipped so far\n",
                     static_cast<unsigned long long>(faults.flippedBits));
        faults.reportedBits = faults.flippedBits;
    }
    if (faults.options.coprocessorFaultPercent <= 0) return;
    if (NextRandom() % 100 < uint32_t(faults.options.coprocessorFaultPercent)) {
        chip.InjectCoprocessorFault();
        ++faults.coprocessorFaults;
        std::fprintf(stderr, "sim: co-processor fault injected after frame %u\n", faults.frame);
    }
}

uint64_t SimFaults_CoprocessorFaults() {
    return faults.coprocessorFaults;
}

uint64_t SimFaults_FlippedBits() {
    return faults.flippedBits;
}
