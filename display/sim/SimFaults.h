// Faults the -sim program can inject into its chip model and wire, for the
// end-to-end fault tests: co-processor faults at random frames, a late
// REG_ID, and read bits turned to garbage on MISO.
#pragma once

#include <cstdint>
#include <string>

class ChipModel;

struct SimFaultOptions {
    int coprocessorFaultPercent = 0; // chance per shown frame of a co-processor fault
    int regIdDelayReads = 0;         // REG_ID reads that still read 0 after ACTIVE
    int garbageReadPermille = 0;     // chance per MISO bit, once frames run, of a flipped bit
    uint32_t seed = 1;               // the same seed gives the same faults
    std::string controlFile;         // run-time switches (SimControl.h); empty: none
};

// Before the chip is attached: options the chip model has itself.
void SimFaults_ConfigureChip(ChipModel& chip, const SimFaultOptions& options);
// After the chip is attached: puts the garbage filter between wire and chip.
void SimFaults_AttachWire(ChipModel& chip);
// Once per shown frame.
void SimFaults_OnFrame(ChipModel& chip);
// Faults injected so far (co-processor faults, flipped bits).
uint64_t SimFaults_CoprocessorFaults();
uint64_t SimFaults_FlippedBits();
