// The five bus lines and the bit-banged SPI on them.
#include "BusPins.h"

#include "BusReport.h"
#include "PlatformTime.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

BusPinSet g_busPins;

namespace {

struct PinRole {
    GpioPin* pin;
    int gpio;
    const char* direction;
    const char* failMessage;
};

const PinRole kPd = {&g_busPins.pdN, kGpioPdN, "out", "Failed to open PD_N, error %d, %d\n"};
const PinRole kCs = {&g_busPins.csN, kGpioCsN, "out", "Failed to open CS_N, error %d, %d\n"};
const PinRole kMiso = {&g_busPins.miso, kGpioMiso, "in", "Failed to open MISO, error %d, %d\n"};
const PinRole kMosi = {&g_busPins.mosi, kGpioMosi, "out", "Failed to open MOSI, error %d, %d\n"};
const PinRole kSck = {&g_busPins.sck, kGpioSck, "out", "Failed to open SCK, error %d, %d\n"};

// Opening order of each program; MCU_Exit releases in the same order.
const PinRole* const kDisplayControllerOrder[5] = {&kPd, &kCs, &kMiso, &kMosi, &kSck};
const PinRole* const kPanelDemoOrder[5] = {&kCs, &kPd, &kMiso, &kMosi, &kSck};

// Read by the signal handler: a plain word, set before any handler is installed.
volatile sig_atomic_t g_program = static_cast<int>(BusProgram::DisplayController);

// Pause between attempts of the display controller's endless retry, so that
// a line that never opens does not flood the output.
constexpr uint32_t kOpenRetryPauseMs = 100;

using PinOrder = const PinRole* const (&)[5];

PinOrder OrderOf(int program) {
    return program == static_cast<int>(BusProgram::PanelDemo) ? kPanelDemoOrder
                                                              : kDisplayControllerOrder;
}

void WritePin(GpioPin* pin, int level, const char* message, bool signalSafe) {
    int code = GpioPin_Write(pin, level);
    if (code < 0) Bus_ReportError(message, code, errno, signalSafe);
}

} // namespace

void MCU_Init(BusProgram program) {
    g_program = static_cast<int>(program);
    bool retry = program == BusProgram::DisplayController;
    if (retry)
        printf("Using pins: SCK %d, MISO %d, MOSI %d, CS %d, PD %d, INT %d\n", kGpioSck, kGpioMiso,
               kGpioMosi, kGpioCsN, kGpioPdN, kGpioInt);
    for (const PinRole* role : OrderOf(g_program)) {
        for (;;) {
            int code = GpioPin_Open(role->pin, role->gpio, role->direction);
            if (code == kGpioOk) break;
            printf(role->failMessage, code, errno);
            if (!retry) break;
            MCU_DelayMs(kOpenRetryPauseMs);
        }
    }
    GpioPin_Write(&g_busPins.sck, 0);
}

void Bus_Exit(bool signalSafe) {
    WritePin(&g_busPins.csN, 1, "MCU_CShigh error, errno: %d, %d\n", signalSafe);
    WritePin(&g_busPins.pdN, 1, "MCU_PDhigh error, errno: %d, %d\n", signalSafe);
    for (const PinRole* role : OrderOf(g_program))
        GpioPin_Release(role->pin);
}

void MCU_Exit() {
    Bus_Exit(false);
}

void MCU_CSlow() {
    WritePin(&g_busPins.csN, 0, "MCU_CSlow error, errno: %d, %d\n", false);
}
void MCU_CShigh() {
    WritePin(&g_busPins.csN, 1, "MCU_CShigh error, errno: %d, %d\n", false);
}
void MCU_PDlow() {
    WritePin(&g_busPins.pdN, 0, "MCU_PDlow error, errno: %d, %d\n", false);
}
void MCU_PDhigh() {
    WritePin(&g_busPins.pdN, 1, "MCU_PDhigh error, errno: %d, %d\n", false);
}

int MCU_SPIReadWrite(uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
        int level = (byte >> bit) & 1;
        int code = GpioPin_Write(&g_busPins.mosi, level);
        if (code < 0) {
            code += level ? -10000 : -20000;
        } else if ((code = GpioPin_Write(&g_busPins.sck, 1)) < 0) {
            code -= 30000;
        } else if ((code = GpioPin_Write(&g_busPins.sck, 0)) < 0) {
            code -= 40000;
        }
        if (code < 0) {
            Bus_ReportError("MCU_SPIReadWrite error, errno: %d, %d\n", code, errno, false);
            return code;
        }
    }
    return 0;
}

int MCU_SPIRead() {
    int result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int level = GpioPin_Read(&g_busPins.miso);
        int code = 0;
        if (level < 0) {
            code = level - 10000;
        } else if ((code = GpioPin_Write(&g_busPins.sck, 1)) < 0) {
            code -= 30000;
        } else if ((code = GpioPin_Write(&g_busPins.sck, 0)) < 0) {
            code -= 40000;
        }
        if (code < 0) {
            Bus_ReportError("MCU_SPIRead error, errno: %d, %d\n", code, errno, false);
            return code;
        }
        result = (result << 1) | (level == 1 ? 1 : 0);
    }
    return result;
}

void BusPins_ResetForTest() {
    for (const PinRole* role : kDisplayControllerOrder)
        GpioPin_Release(role->pin);
    g_program = static_cast<int>(BusProgram::DisplayController);
}
