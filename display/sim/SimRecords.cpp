/*
 * Keeps two optional logs, one of status lines and one of GPIO open and release events. Each start
 * function opens its file first and installs its callback only if that worked, so the callbacks
 * always have a valid descriptor; on failure it returns false and hooks nothing.
 */
#include "SimRecords.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "SimWire.h"
#include "StatusLink.h"
#include "StatusMessage.h"

namespace {

int lineLog = -1;
int wireLog = -1;

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        // write may take only part of the text, hence the loop; on an error the rest of the record
        // is dropped silently.
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

void LogAndDispatch(const char* line, void*) {
    // Logged before dispatch and without buffering, so a line that brings the parser down is
    // already in the file.
    WriteAll(lineLog, line, std::strlen(line));
    StatusMessage_Dispatch(line);
}

void TraceOpenRelease(void*, const SimPinEvent& event) {
    if (event.op != SimPinOp::Open && event.op != SimPinOp::Release) return;
    char text[32];
    const char* word = event.op == SimPinOp::Open ? "open " : "release ";
    size_t length = std::strlen(word);
    // The record is written with its length, never read as a C string.
    std::memcpy(text, word, length); // NOLINT(bugprone-not-null-terminated-result)
    char digits[12];
    size_t count = 0;
    unsigned value = unsigned(event.gpio);
    // Digits come out lowest first and are copied back in reverse: 27 is stored as 7, 2. The do
    // loop gives GPIO 0 its one digit.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        text[length++] = digits[--count];
    text[length++] = '\n';
    WriteAll(wireLog, text, length);
}

int OpenForAppend(const std::string& path) {
    // Each start empties an earlier log.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

} // namespace

bool SimRecords_StartLineLog(const std::string& path) {
    lineLog = OpenForAppend(path);
    if (lineLog < 0) return false;
    StatusLink_SetLineHandler(LogAndDispatch, nullptr);
    return true;
}

bool SimRecords_StartWireLog(const std::string& path) {
    wireLog = OpenForAppend(path);
    if (wireLog < 0) return false;
    SimWire_SetTracer(TraceOpenRelease, nullptr);
    return true;
}
