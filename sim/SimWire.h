// The virtual wire: the host backend of GpioPin.  Each GPIO number has a
// level; writes notify the attached chip (the chip model), which drives
// MISO back.  Tests can trace every pin operation and inject pin failures.
#pragma once

#include <cstdint>

constexpr int kSimWireMaxGpio = 256;

// The device on the other end of the wire.
class SimWireChip {
  public:
    virtual ~SimWireChip() = default;
    // Called when a written level differs from the wire's level.
    virtual void OnPinChange(int gpio, int level) = 0;
};

enum class SimPinOp : uint8_t { Open, Write, Read, Release };

struct SimPinEvent {
    int gpio;
    SimPinOp op;
    int level; // written or read level; -1 for Open/Release
};

using SimWireTracer = void (*)(void* user, const SimPinEvent& event);

// Back to the start: all levels 0, nothing exported, counters 0, no tracer,
// no faults.  The attached chip stays attached.
void SimWire_Reset();

// The chip hears about changes on every line until it narrows that with
// SimWire_WatchOnly.
void SimWire_AttachChip(SimWireChip* chip);
// Only changes on these lines reach the chip (the rest it reads when it needs them).
void SimWire_WatchOnly(const int* gpios, int count);
// Only detaches when `chip` is the attached one.
void SimWire_DetachChip(SimWireChip* chip);

int SimWire_Level(int gpio);
// Sets a level without notifying the chip (the chip drives MISO this way).
void SimWire_Drive(int gpio, int level);
// True while a GpioPin holds the line exported (or attached).
bool SimWire_IsExported(int gpio);
// The level array itself, indexed by GPIO number, for the chip's per-bit path:
// it reads MOSI and drives MISO here without a call.
uint8_t* SimWire_Levels();

// Every pin operation, in order, while a tracer is set (null to clear).
void SimWire_SetTracer(SimWireTracer tracer, void* user);

// Operation counters since the last reset, per GPIO.
struct SimWireCounters {
    uint64_t writes;
    uint64_t reads;
};
SimWireCounters SimWire_Counters(int gpio);

// Makes the next `count` operations `op` on `gpio` fail after `skip`
// successful ones, with the code the sysfs backend would return and errno EIO
// (ENOENT for Open, which returns -1000 like a missing export file).
void SimWire_InjectFault(int gpio, SimPinOp op, int skip, int count);
