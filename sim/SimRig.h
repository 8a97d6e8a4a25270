// For tests and -sim tools: a chip model on a fresh virtual wire, the five
// bus pins open (quietly, without MCU_Init's output), CS_N and PD_N high,
// and the virtual clock at 0.  With ChipOptions::startActive the chip is
// ready for Hal_ and MCU_ accesses at once; without it, run a bring-up.
#pragma once

#include "BusPins.h"
#include "ChipModel.h"
#include "SimClock.h"
#include "SimWire.h"

struct SimRig {
    ChipModel chip;

    explicit SimRig(const ChipOptions& options = ChipOptions()) : chip(options) {
        SimWire_Reset();
        SimClock_Reset();
        GpioPin_Open(&g_busPins.sck, kGpioSck, "out");
        GpioPin_Open(&g_busPins.miso, kGpioMiso, "in");
        GpioPin_Open(&g_busPins.mosi, kGpioMosi, "out");
        GpioPin_Open(&g_busPins.csN, kGpioCsN, "out");
        GpioPin_Open(&g_busPins.pdN, kGpioPdN, "out");
        GpioPin_Write(&g_busPins.csN, 1);
        // Before the chip listens, so that a started chip is not powered up again.
        if (options.startActive) GpioPin_Write(&g_busPins.pdN, 1);
        chip.AttachToWire();
    }

    ~SimRig() {
        chip.DetachFromWire();
        GpioPin_Release(&g_busPins.sck);
        GpioPin_Release(&g_busPins.miso);
        GpioPin_Release(&g_busPins.mosi);
        GpioPin_Release(&g_busPins.csN);
        GpioPin_Release(&g_busPins.pdN);
    }

    SimRig(const SimRig&) = delete;
    SimRig& operator=(const SimRig&) = delete;
};
