// A source stream that gives the first `good` bytes of its text and then
// fails with EIO, as a disk with a bad sector would.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace quillon_test {

struct FailingSource {
    std::string text;
    size_t good;
    size_t at = 0;
};

inline ssize_t FailingSource_Read(void* cookie, char* buffer, size_t size) {
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->at >= source->good) {
        errno = EIO;
        return -1;
    }
    const size_t n = std::min(size, source->good - source->at);
    std::memcpy(buffer, source->text.data() + source->at, n);
    source->at += n;
    return static_cast<ssize_t>(n);
}

// The stream reading *source; null when it cannot be made.
inline FILE* FailingSource_Open(FailingSource* source) {
    return fopencookie(source, "rb",
                       cookie_io_functions_t{FailingSource_Read, nullptr, nullptr, nullptr});
}

} // namespace quillon_test
