// Addresses and fixed values of the FT81x graphics controller that the bus
// layer and its simulation use.  22-bit chip addresses.
#pragma once

#include "TouchRegisters.h"

#include <cstdint>

constexpr uint32_t RAM_G = 0x000000;
constexpr uint32_t RAM_G_SIZE = 0x100000;
constexpr uint32_t ROM_CHIPID = 0x0C0000;
constexpr uint32_t ROM_FONT = 0x1E0000;
constexpr uint32_t ROM_FONTROOT = 0x2FFFFC;
constexpr uint32_t RAM_DL = 0x300000;
constexpr uint32_t RAM_DL_SIZE = 0x2000;
constexpr uint32_t RAM_REG = 0x302000;
constexpr uint32_t RAM_CMD = 0x308000;
constexpr uint32_t RAM_CMD_SIZE = 0x1000;

constexpr uint32_t REG_ID = 0x302000;
constexpr uint32_t REG_FRAMES = 0x302004;
constexpr uint32_t REG_CPURESET = 0x302020;
constexpr uint32_t REG_HCYCLE = 0x30202C;
constexpr uint32_t REG_HOFFSET = 0x302030;
constexpr uint32_t REG_HSIZE = 0x302034;
constexpr uint32_t REG_HSYNC0 = 0x302038;
constexpr uint32_t REG_HSYNC1 = 0x30203C;
constexpr uint32_t REG_VCYCLE = 0x302040;
constexpr uint32_t REG_VOFFSET = 0x302044;
constexpr uint32_t REG_VSIZE = 0x302048;
constexpr uint32_t REG_VSYNC0 = 0x30204C;
constexpr uint32_t REG_VSYNC1 = 0x302050;
constexpr uint32_t REG_DLSWAP = 0x302054;
constexpr uint32_t REG_ROTATE = 0x302058;
constexpr uint32_t REG_DITHER = 0x302060;
constexpr uint32_t REG_SWIZZLE = 0x302064;
constexpr uint32_t REG_CSPREAD = 0x302068;
constexpr uint32_t REG_PCLK_POL = 0x30206C;
constexpr uint32_t REG_PCLK = 0x302070;
constexpr uint32_t REG_VOL_PB = 0x302080;
constexpr uint32_t REG_VOL_SOUND = 0x302084;
constexpr uint32_t REG_SOUND = 0x302088;
constexpr uint32_t REG_GPIOX_DIR = 0x302098;
constexpr uint32_t REG_GPIOX = 0x30209C;
constexpr uint32_t REG_PWM_DUTY = 0x3020D4;
constexpr uint32_t REG_CMD_READ = 0x3020F8;
constexpr uint32_t REG_CMD_WRITE = 0x3020FC;
constexpr uint32_t REG_CMD_DL = 0x302100;
constexpr uint32_t REG_SPI_WIDTH = 0x302188;
constexpr uint32_t REG_CMDB_SPACE = 0x302574;
constexpr uint32_t REG_CMDB_WRITE = 0x302578;

constexpr uint32_t kChipIdValue = 0x00011308; // at ROM_CHIPID after power-up
constexpr uint8_t kRegIdValue = 0x7C;
constexpr uint32_t kCoprocessorFault = 0xFFF; // REG_CMD_READ after a fault
// REG_CMDB_SPACE of an empty ring (the co-processor keeps one word free): the
// longest command the ring can hold.
constexpr uint16_t kCmdRingSpace = RAM_CMD_SIZE - 4;

// Host commands (first byte of a three-byte frame).
constexpr uint8_t kHostActive = 0x00;
constexpr uint8_t kHostStandby = 0x41;
constexpr uint8_t kHostSleep = 0x42;
constexpr uint8_t kHostPwrdown = 0x43;
constexpr uint8_t kHostClkext = 0x44;
constexpr uint8_t kHostClkint = 0x48;

// Co-processor command words used by this layer.
constexpr uint32_t CMD_DLSTART = 0xFFFFFF00;
constexpr uint32_t CMD_SWAP = 0xFFFFFF01;
constexpr uint32_t CMD_MEMWRITE = 0xFFFFFF1A;
constexpr uint32_t CMD_INFLATE = 0xFFFFFF22;

// The first display list of both start-ups: CLEAR_COLOR_RGB(0,0,0),
// CLEAR(1,1,1), DISPLAY.
constexpr uint32_t kInitialDisplayList[3] = {0x02000000, 0x26000007, 0x00000000};
