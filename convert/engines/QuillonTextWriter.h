// Bounded text output for the binary-to-ASCII direction: appends never write
// past the buffer; a text that does not fit sets `cut` and leaves the buffer
// 0-terminated at the last complete append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QuillonNumberFormat.h"

struct QuillonTextWriter {
    char* out;
    int size; // bytes available, the terminating 0 included
    int pos = 0;
    bool cut = false;

    QuillonTextWriter(char* output, int outputSize) : out(output), size(outputSize) {
        if (size > 0) out[0] = '\0';
    }

    int Room() const { return size - pos; } // bytes left, the 0 included

    void Put(char c) {
        if (cut || Room() < 2) {
            cut = true;
            return;
        }
        out[pos++] = c;
        out[pos] = '\0';
    }

    void Append(const char* text, size_t n) {
        if (cut || static_cast<size_t>(Room()) < n + 1) {
            cut = true;
            return;
        }
        std::memcpy(out + pos, text, n);
        pos += static_cast<int>(n);
        out[pos] = '\0';
    }

    void Append(const char* text) { Append(text, std::strlen(text)); }

    // Takes the result of a snprintf-convention writer that wrote at out+pos.
    void Commit(int written) {
        if (cut) return;
        if (written < 0) return; // not a usable format: nothing was written
        if (written >= Room()) {
            cut = true;
            if (size > 0) out[pos] = '\0';
            return;
        }
        pos += written;
    }

    // format: a text that never changes at its address (see QuillonCachedDirective).
    void Double(const char* format, double value) {
        if (cut || Room() < 1) {
            cut = true;
            return;
        }
        Commit(QuillonFormatDoubleAs(QuillonCachedDirective(format), out + pos,
                                     static_cast<size_t>(Room()), format, value));
    }

    // The common forms are written here, in the caller; the rest, and
    // every write near the end of the buffer, in the ...Other functions.
    __attribute__((always_inline)) void PlannedDouble(const QuillonNumberPlan& plan, double value) {
        if (!cut && Room() >= static_cast<int>(quillon_planned::kRoom)) {
            const int n = quillon_planned::CommonDouble(plan, value, out + pos);
            if (n >= 0) {
                pos += n;
                return;
            }
        }
        PlannedDoubleOther(plan, value);
    }

    __attribute__((always_inline)) void PlannedInteger(const QuillonNumberPlan& plan,
                                                       uint32_t bits) {
        // A sign, ten digits and the 0, or eight hex digits and the 0.
        if (!cut && Room() >= 12) {
            const int n = quillon_planned::CommonInteger(plan, bits, out + pos);
            if (n >= 0) {
                pos += n;
                return;
            }
        }
        PlannedIntegerOther(plan, bits);
    }

    __attribute__((noinline)) void PlannedDoubleOther(const QuillonNumberPlan& plan, double value) {
        if (cut || Room() < 1) {
            cut = true;
            return;
        }
        Commit(QuillonWritePlannedDouble(plan, out + pos, static_cast<size_t>(Room()), value));
    }

    __attribute__((noinline)) void PlannedIntegerOther(const QuillonNumberPlan& plan,
                                                       uint32_t bits) {
        if (cut || Room() < 1) {
            cut = true;
            return;
        }
        Commit(QuillonWritePlannedInteger(plan, out + pos, static_cast<size_t>(Room()), bits));
    }

    void Integer(const char* format, uint32_t bits) {
        if (cut || Room() < 1) {
            cut = true;
            return;
        }
        Commit(QuillonFormatIntegerAs(QuillonCachedDirective(format), out + pos,
                                      static_cast<size_t>(Room()), format, bits));
    }
};
