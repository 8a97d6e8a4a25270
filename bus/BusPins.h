// The five GPIO lines of the display bus and the bit-banged SPI on them
// (mode 0, most significant bit first, SCK idle low, no delay between edges).
#pragma once

#include "GpioPin.h"

#include <cstdint>

constexpr int kGpioSck = 138;
constexpr int kGpioMosi = 139;
constexpr int kGpioMiso = 140;
constexpr int kGpioCsN = 113;
constexpr int kGpioPdN = 29;
constexpr int kGpioInt = 30; // reported only, never opened
constexpr int kBusLineCount = 5;

// Constructed before main in this order, released at exit in reverse.
struct BusPinSet {
    GpioPin sck;
    GpioPin miso;
    GpioPin mosi;
    GpioPin csN;
    GpioPin pdN;
};
extern BusPinSet g_busPins;

// The two programs open and release the pins differently.
enum class BusProgram {
    DisplayController, // prints the pin line, opens PD_N CS_N MISO MOSI SCK, retries each
    PanelDemo,         // opens CS_N PD_N MISO MOSI SCK, one attempt each
};

// The lines MCU_Init opens from now on, in the order SCK, MOSI, MISO, CS_N,
// PD_N (the board's kGpio lines until then).  Call before MCU_Init.
void BusPins_SetLines(const int lines[kBusLineCount]);

void MCU_Init(BusProgram program);
// Raises CS_N and PD_N, then releases the five pins in the order MCU_Init
// (of the last program given) opened them.
void MCU_Exit();
// Tests only: releases the five pins without writing them and selects the
// display controller's pin order and the board's lines, as at program start.
void BusPins_ResetForTest();

void MCU_CSlow();
void MCU_CShigh();
void MCU_PDlow();
void MCU_PDhigh();

// Transmits one byte; nothing is sampled.  0, or the pin code minus 10000
// (MOSI write of a 1), 20000 (MOSI write of a 0), 30000 (SCK high),
// 40000 (SCK low).
int MCU_SPIReadWrite(uint8_t byte);
// Receives one byte (0-255), or the pin code minus 10000 (MISO read),
// 30000 (SCK high), 40000 (SCK low).
int MCU_SPIRead();
