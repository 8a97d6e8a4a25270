// The five bus lines and the bit-banged SPI on them.
#include "BusPins.h"

#include "BusReport.h"
#include "PlatformTime.h"
#include "RepeatedMessage.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

BusPinSet g_busPins;

namespace {

// Every message of the bus outside the signal path, each collapsed on its own
// when it repeats (a line that cannot be opened is retried for ever, a
// failing line fails on every bit).
enum BusMessage {
    kMsgOpenPd,
    kMsgOpenCs,
    kMsgOpenMiso,
    kMsgOpenMosi,
    kMsgOpenSck,
    kMsgCsLow,
    kMsgCsHigh,
    kMsgPdLow,
    kMsgPdHigh,
    kMsgSpiWrite,
    kMsgSpiRead,
    kMsgCount,
};
RepeatedMessage g_repeats[kMsgCount];

// The lines in use, in the order SCK, MOSI, MISO, CS_N, PD_N: the board's
// unless the program's settings name others before MCU_Init.
int g_lines[kBusLineCount] = {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN};
enum LineIndex { kLineSck, kLineMosi, kLineMiso, kLineCsN, kLinePdN };

struct PinRole {
    GpioPin* pin;
    const int* gpio;
    const char* direction;
    const char* failMessage;
    BusMessage message;
};

const PinRole kPd = {&g_busPins.pdN, &g_lines[kLinePdN], "out",
                     "Failed to open PD_N, error %d, %d\n", kMsgOpenPd};
const PinRole kCs = {&g_busPins.csN, &g_lines[kLineCsN], "out",
                     "Failed to open CS_N, error %d, %d\n", kMsgOpenCs};
const PinRole kMiso = {&g_busPins.miso, &g_lines[kLineMiso], "in",
                       "Failed to open MISO, error %d, %d\n", kMsgOpenMiso};
const PinRole kMosi = {&g_busPins.mosi, &g_lines[kLineMosi], "out",
                       "Failed to open MOSI, error %d, %d\n", kMsgOpenMosi};
const PinRole kSck = {&g_busPins.sck, &g_lines[kLineSck], "out",
                      "Failed to open SCK, error %d, %d\n", kMsgOpenSck};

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

// The file a failed open was working on: the export file for the export
// step (beside the pin's folder), else the direction or value file.
void FailedOpenPath(const GpioPin* pin, int code, char* out, size_t size) {
    const char* path = pin->valuePath;
    if (code == kGpioDirectionOpen || code == kGpioDirectionWrite) {
        path = pin->directionPath;
    } else if (code == kGpioBadDirectionOrExport || code == kGpioExportWrite) {
        // During an open the value path is "<root>/gpioN/value".
        const char* folder = strrchr(pin->valuePath, '/');
        const char* root = pin->valuePath;
        size_t rootLength = 0;
        if (folder != nullptr) {
            for (const char* c = folder - 1; c >= root; --c)
                if (*c == '/') {
                    rootLength = static_cast<size_t>(c - root);
                    break;
                }
        }
        snprintf(out, size, "%.*s/export", static_cast<int>(rootLength), root);
        return;
    }
    snprintf(out, size, "%s", path);
}

// A message with its code and errno, then the file and the system's error
// text, printed unless it repeats.  Reads and writes name the value file.
// Not for the signal path.
void ReportPinError(BusMessage message, const char* format, int code, int err, const GpioPin* pin,
                    bool opening = false) {
    char path[96];
    if (opening)
        FailedOpenPath(pin, code, path, sizeof path);
    else
        snprintf(path, sizeof path, "%s", pin->valuePath);
    char text[kRepeatKeySize];
    int length = snprintf(text, sizeof text, format, code, err);
    // The format's own line end goes after the file and the error.
    if (length > 0 && static_cast<size_t>(length) < sizeof text && text[length - 1] == '\n')
        text[--length] = '\0';
    if (length >= 0 && static_cast<size_t>(length) < sizeof text)
        snprintf(text + length, sizeof text - static_cast<size_t>(length), " (%s: %s)", path,
                 strerror(err));
    if (RepeatedMessage_Check(&g_repeats[message], text, TickTimer_Millis())) {
        printf("%s\n", text);
        fflush(stdout);
    }
}

void WritePin(GpioPin* pin, int level, BusMessage message, const char* format, bool signalSafe) {
    int code = GpioPin_Write(pin, level);
    if (code >= 0) return;
    const int err = errno;
    if (signalSafe)
        Bus_ReportError(format, code, err, true);
    else
        ReportPinError(message, format, code, err, pin);
}

} // namespace

void BusPins_SetLines(const int lines[kBusLineCount]) {
    for (int i = 0; i < kBusLineCount; ++i)
        g_lines[i] = lines[i];
}

void MCU_Init(BusProgram program) {
    g_program = static_cast<int>(program);
    bool retry = program == BusProgram::DisplayController;
    if (retry)
        printf("Using pins: SCK %d, MISO %d, MOSI %d, CS %d, PD %d, INT %d\n", g_lines[kLineSck],
               g_lines[kLineMiso], g_lines[kLineMosi], g_lines[kLineCsN], g_lines[kLinePdN],
               kGpioInt);
    for (const PinRole* role : OrderOf(g_program)) {
        for (;;) {
            int code = GpioPin_Open(role->pin, *role->gpio, role->direction);
            if (code == kGpioOk) break;
            ReportPinError(role->message, role->failMessage, code, errno, role->pin, true);
            if (!retry) break;
            MCU_DelayMs(kOpenRetryPauseMs);
        }
        // Opened at last: how often it failed before.
        RepeatedMessage_End(&g_repeats[role->message]);
    }
    GpioPin_Write(&g_busPins.sck, 0);
}

void Bus_Exit(bool signalSafe) {
    WritePin(&g_busPins.csN, 1, kMsgCsHigh, "MCU_CShigh error, errno: %d, %d\n", signalSafe);
    WritePin(&g_busPins.pdN, 1, kMsgPdHigh, "MCU_PDhigh error, errno: %d, %d\n", signalSafe);
    for (const PinRole* role : OrderOf(g_program))
        GpioPin_Release(role->pin);
}

void MCU_Exit() {
    Bus_Exit(false);
}

void MCU_CSlow() {
    WritePin(&g_busPins.csN, 0, kMsgCsLow, "MCU_CSlow error, errno: %d, %d\n", false);
}
void MCU_CShigh() {
    WritePin(&g_busPins.csN, 1, kMsgCsHigh, "MCU_CShigh error, errno: %d, %d\n", false);
}
void MCU_PDlow() {
    WritePin(&g_busPins.pdN, 0, kMsgPdLow, "MCU_PDlow error, errno: %d, %d\n", false);
}
void MCU_PDhigh() {
    WritePin(&g_busPins.pdN, 1, kMsgPdHigh, "MCU_PDhigh error, errno: %d, %d\n", false);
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
            const GpioPin* pin = code <= -30000 ? &g_busPins.sck : &g_busPins.mosi;
            ReportPinError(kMsgSpiWrite, "MCU_SPIReadWrite error, errno: %d, %d\n", code, errno,
                           pin);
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
            const GpioPin* pin = code <= -30000 ? &g_busPins.sck : &g_busPins.miso;
            ReportPinError(kMsgSpiRead, "MCU_SPIRead error, errno: %d, %d\n", code, errno, pin);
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
    const int board[kBusLineCount] = {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN};
    BusPins_SetLines(board);
    for (RepeatedMessage& m : g_repeats)
        RepeatedMessage_Reset(&m);
}
