// One GPIO line of the board, driven through the kernel's sysfs interface.
// The record and the five operations are the lowest seam of the display bus:
// the product links the sysfs implementation (GpioSysfs.cpp), host variants
// link the virtual wire of sim/ instead.  Callers cannot tell them apart.
#pragma once

// Result codes (0 is success).
enum GpioPinCode {
    kGpioOk = 0,
    kGpioAttachOpen = -100,            // Attach: value file; Release: unexport write
    kGpioUnexportOpen = -200,          // Release: unexport file
    kGpioNoLine = -300,                // Release: the object holds no line
    kGpioBadDirectionOrExport = -1000, // Open: direction text or export file; Write/Read: not open
    kGpioExportWrite = -1001,          // Open: export write; Write: "1"; Read: seek
    kGpioWriteZero = -1002,            // Write: "0"; Read: read
    kGpioDirectionOpen = -2000,
    kGpioDirectionWrite = -2001,
    kGpioValueOpen = -3000,
};

struct GpioPin;
int GpioPin_Release(GpioPin* p);

struct GpioPin {
    int pin = 0;
    int fd = -1;        // value file; -1 while closed
    char name[16] = {}; // decimal GPIO number; empty when no line is held
    char directionPath[64] = {};
    char valuePath[64] = {};
    bool exported = false; // this object exported the line and must unexport it
    bool attached = false; // value file opened without export; never unexported

    GpioPin() = default;
    GpioPin(const GpioPin&) = delete;
    GpioPin& operator=(const GpioPin&) = delete;
    // Static pins are released at normal process exit.
    ~GpioPin() { GpioPin_Release(this); }
};

// direction: "in" or "out".
int GpioPin_Open(GpioPin* p, int pin, const char* direction);
int GpioPin_Attach(GpioPin* p, int pin);
// Async-signal-safe in every backend: close, open, write only.
int GpioPin_Release(GpioPin* p);
// level > 0 writes "1", otherwise "0".  Async-signal-safe.
int GpioPin_Write(GpioPin* p, int level);
// First character of the value file minus '0' (normally 0 or 1).
int GpioPin_Read(GpioPin* p);
