// Virtual-wire backend of GpioPin.  The same five operations as the sysfs
// backend, with the same codes, on an array of levels; a write that changes a
// level is passed to the attached chip.  This sits on the path of every
// simulated bus bit, so the common case is a couple of branches.
#include "SimWire.h"

#include "GpioPin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Descriptor value of an open simulated line (any non-negative number does).
constexpr int kWireFd = 1000;

struct Fault {
    int gpio;
    SimPinOp op;
    int skip;
    int count;
};

struct Wire {
    // Hot: read on every pin operation.
    SimWireChip* chip;
    SimWireTracer tracer;
    void* tracerUser;
    int faultCount;
    uint8_t level[kSimWireMaxGpio];
    bool watched[kSimWireMaxGpio]; // changes here reach the chip
    SimWireCounters counters[kSimWireMaxGpio];
    bool exported[kSimWireMaxGpio];
    Fault faults[8];
};

// Plain data with no destructor: pins released by static destructors at
// exit still find it intact.
Wire g_wire;

bool InRange(int gpio) {
    return gpio >= 0 && gpio < kSimWireMaxGpio;
}

void Trace(int gpio, SimPinOp op, int level) {
    if (g_wire.tracer != nullptr) g_wire.tracer(g_wire.tracerUser, SimPinEvent{gpio, op, level});
}

// True when an injected fault hits this operation.
bool Faulted(int gpio, SimPinOp op) {
    if (g_wire.faultCount == 0) return false;
    for (int i = 0; i < g_wire.faultCount; ++i) {
        Fault& f = g_wire.faults[i];
        if (f.gpio != gpio || f.op != op || f.count == 0) continue;
        if (f.skip > 0) {
            --f.skip;
            return false;
        }
        --f.count;
        errno = op == SimPinOp::Open ? ENOENT : EIO;
        return true;
    }
    return false;
}

void Record(GpioPin* p, int pin) {
    p->pin = pin;
    snprintf(p->name, sizeof p->name, "%d", pin);
    snprintf(p->valuePath, sizeof p->valuePath, "/sys/class/gpio/gpio%d/value", pin);
    snprintf(p->directionPath, sizeof p->directionPath, "/sys/class/gpio/gpio%d/direction", pin);
}

} // namespace

void SimWire_Reset() {
    SimWireChip* chip = g_wire.chip;
    bool watched[kSimWireMaxGpio];
    memcpy(watched, g_wire.watched, sizeof watched);
    memset(&g_wire, 0, sizeof g_wire);
    g_wire.chip = chip;
    memcpy(g_wire.watched, watched, sizeof watched);
}

void SimWire_AttachChip(SimWireChip* chip) {
    g_wire.chip = chip;
    memset(g_wire.watched, 1, sizeof g_wire.watched);
}

void SimWire_WatchOnly(const int* gpios, int count) {
    memset(g_wire.watched, 0, sizeof g_wire.watched);
    for (int i = 0; i < count; ++i)
        if (InRange(gpios[i])) g_wire.watched[gpios[i]] = true;
}

uint8_t* SimWire_Levels() {
    return g_wire.level;
}

void SimWire_DetachChip(SimWireChip* chip) {
    if (g_wire.chip == chip) g_wire.chip = nullptr;
}

int SimWire_Level(int gpio) {
    return InRange(gpio) ? g_wire.level[gpio] : 0;
}

void SimWire_Drive(int gpio, int level) {
    if (InRange(gpio)) g_wire.level[gpio] = level > 0 ? 1 : 0;
}

bool SimWire_IsExported(int gpio) {
    return InRange(gpio) && g_wire.exported[gpio];
}

void SimWire_SetTracer(SimWireTracer tracer, void* user) {
    g_wire.tracer = tracer;
    g_wire.tracerUser = user;
}

SimWireCounters SimWire_Counters(int gpio) {
    return InRange(gpio) ? g_wire.counters[gpio] : SimWireCounters{0, 0};
}

void SimWire_InjectFault(int gpio, SimPinOp op, int skip, int count) {
    if (g_wire.faultCount < static_cast<int>(sizeof g_wire.faults / sizeof g_wire.faults[0]))
        g_wire.faults[g_wire.faultCount++] = Fault{gpio, op, skip, count};
}

int GpioPin_Open(GpioPin* p, int pin, const char* direction) {
    if (strcmp(direction, "out") != 0 && strcmp(direction, "in") != 0)
        return kGpioBadDirectionOrExport;
    p->fd = -1;
    if (!p->attached && InRange(pin)) g_wire.exported[pin] = false;
    p->attached = false;
    Record(p, pin);
    Trace(pin, SimPinOp::Open, -1);
    if (!InRange(pin) || Faulted(pin, SimPinOp::Open)) return kGpioBadDirectionOrExport;
    g_wire.exported[pin] = true;
    p->exported = true;
    p->fd = kWireFd;
    return kGpioOk;
}

int GpioPin_Attach(GpioPin* p, int pin) {
    p->fd = -1;
    Record(p, pin);
    if (!InRange(pin) || Faulted(pin, SimPinOp::Open)) return kGpioAttachOpen;
    p->fd = kWireFd;
    p->attached = true;
    return kGpioOk;
}

int GpioPin_Release(GpioPin* p) {
    p->fd = -1;
    if (p->attached) return kGpioOk;
    if (p->name[0] == '\0') return kGpioNoLine;
    Trace(p->pin, SimPinOp::Release, -1);
    if (InRange(p->pin)) g_wire.exported[p->pin] = false;
    p->name[0] = '\0';
    p->exported = false;
    return kGpioOk;
}

int GpioPin_Write(GpioPin* p, int level) {
    if (p->fd < 0) return kGpioBadDirectionOrExport;
    const int gpio = p->pin;
    const uint8_t v = level > 0 ? 1 : 0;
    if (g_wire.faultCount != 0 && Faulted(gpio, SimPinOp::Write))
        return v ? kGpioExportWrite : kGpioWriteZero;
    ++g_wire.counters[gpio].writes;
    if (g_wire.tracer != nullptr) Trace(gpio, SimPinOp::Write, v);
    if (g_wire.level[gpio] != v) {
        g_wire.level[gpio] = v;
        if (g_wire.watched[gpio] && g_wire.chip != nullptr) g_wire.chip->OnPinChange(gpio, v);
    }
    return kGpioOk;
}

int GpioPin_Read(GpioPin* p) {
    if (p->fd < 0) return kGpioBadDirectionOrExport;
    const int gpio = p->pin;
    if (g_wire.faultCount != 0 && Faulted(gpio, SimPinOp::Read)) return kGpioWriteZero;
    ++g_wire.counters[gpio].reads;
    const int v = g_wire.level[gpio];
    if (g_wire.tracer != nullptr) Trace(gpio, SimPinOp::Read, v);
    return v;
}
