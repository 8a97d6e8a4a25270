// Records the pin operations of the virtual wire, for tests that check the
// bit-banging itself.
#pragma once

#include "BusPins.h"
#include "SimWire.h"

#include <vector>

struct WireTrace {
    std::vector<SimPinEvent> events;

    WireTrace() { SimWire_SetTracer(&WireTrace::Record, this); }
    ~WireTrace() { SimWire_SetTracer(nullptr, nullptr); }
    WireTrace(const WireTrace&) = delete;
    WireTrace& operator=(const WireTrace&) = delete;

    static void Record(void* user, const SimPinEvent& e) {
        static_cast<WireTrace*>(user)->events.push_back(e);
    }

    // MOSI level at each rising edge of SCK.
    std::vector<int> MosiAtRisingEdges() const {
        std::vector<int> bits;
        int mosi = 0, lastSck = 0;
        for (const SimPinEvent& e : events) {
            if (e.op != SimPinOp::Write) continue;
            if (e.gpio == kGpioMosi) mosi = e.level;
            if (e.gpio == kGpioSck) {
                if (e.level == 1 && lastSck == 0) bits.push_back(mosi);
                lastSck = e.level;
            }
        }
        return bits;
    }

    // MOSI bytes of each chip-select frame (CS_N low to high), sampled at
    // SCK rising edges; a byte cut short by CS_N is dropped.
    std::vector<std::vector<uint8_t>> Frames() const {
        std::vector<std::vector<uint8_t>> frames;
        int mosi = 0, lastSck = 0, bits = 0;
        uint8_t shift = 0;
        bool selected = false;
        for (const SimPinEvent& e : events) {
            if (e.op != SimPinOp::Write) continue;
            if (e.gpio == kGpioCsN) {
                selected = e.level == 0;
                if (selected) frames.emplace_back();
                bits = 0;
            } else if (e.gpio == kGpioMosi) {
                mosi = e.level;
            } else if (e.gpio == kGpioSck) {
                if (selected && e.level == 1 && lastSck == 0) {
                    shift = static_cast<uint8_t>(shift << 1 | mosi);
                    if (++bits == 8) {
                        frames.back().push_back(shift);
                        bits = 0;
                    }
                }
                lastSck = e.level;
            }
        }
        return frames;
    }

    int Count(int gpio, SimPinOp op) const {
        int n = 0;
        for (const SimPinEvent& e : events)
            n += e.gpio == gpio && e.op == op;
        return n;
    }
};
