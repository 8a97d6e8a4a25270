// Output for the signal path: no stdio, no allocation, no locks; a message
// is formatted into a stack buffer and written with one write(2).
#include "BusReport.h"
#include "Platform.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Appends the decimal form of `value`; returns the new length.
size_t AppendInt(char* out, size_t at, size_t size, int value) {
    char digits[12];
    size_t n = 0;
    // Negate in unsigned arithmetic so that INT_MIN works too.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0 && at < size) out[at++] = '-';
    while (n > 0 && at < size)
        out[at++] = digits[--n];
    return at;
}

// Formats a text whose conversions are "%d" only.
size_t FormatInts(char* out, size_t size, const char* format, const int* values, int count) {
    size_t at = 0;
    int used = 0;
    for (const char* f = format; *f != '\0' && at < size; ++f) {
        if (f[0] == '%' && f[1] == 'd') {
            at = AppendInt(out, at, size, used < count ? values[used] : 0);
            ++used;
            ++f;
        } else {
            out[at++] = *f;
        }
    }
    return at;
}

void WriteAll(const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

} // namespace

void SignalSafe_WriteText(const char* text) {
    WriteAll(text, strlen(text));
}

void SignalSafe_WriteCaughtSignal(int signo) {
    char line[48];
    size_t length = FormatInts(line, sizeof line, "Caught signal %d\n", &signo, 1);
    WriteAll(line, length);
}

void Bus_ReportError(const char* format, int code, int err, bool signalSafe) {
    if (!signalSafe) {
        printf(format, code, err);
        return;
    }
    char line[96];
    int values[2] = {code, err};
    size_t length = FormatInts(line, sizeof line, format, values, 2);
    WriteAll(line, length);
}
