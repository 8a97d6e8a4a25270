// The touch patch file: read whole, and loaded only when every command
// around the maker's stream is the one the chip expects.
#include "TouchPatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string g_path = kTouchPatchFile;

// Hold the touch engine in reset, then inflate to its program memory.
constexpr uint32_t kHead[] = {0xFFFFFF1A, 0x302020, 4, 2, 0xFFFFFF22, kTouchProgramAddress};
// Its configuration word, then release it.
constexpr uint32_t kTail[] = {0xFFFFFF1A, 0x302114, 4, 15, 0xFFFFFF1A, 0x302020, 4, 0};
constexpr uint32_t kTailOffset = kTouchPatchStreamOffset + kTouchProgramZlibSize;
static_assert(kTailOffset + sizeof kTail == kTouchPatchSize, "the list ends with its tail");

uint32_t WordAt(const uint8_t* bytes, uint32_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

bool WordsMatch(const uint8_t* bytes, uint32_t offset, const uint32_t* words, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (WordAt(bytes, offset + 4 * uint32_t(i)) != words[i]) return false;
    return true;
}

// Deflate, a window of at most 32 KiB, no preset dictionary, check bits right.
bool ZlibHeaderOk(const uint8_t* stream) {
    const unsigned cmf = stream[0];
    const unsigned flg = stream[1];
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 && (cmf * 256 + flg) % 31 == 0;
}

int Skip(const char* path, const char* why) {
    printf("Touch patch skipped: %s %s\n", path, why);
    return -1;
}

} // namespace

void TouchPatch_SetPath(const char* path) {
    g_path = path;
}

const char* TouchPatch_Path() {
    return g_path.c_str();
}

int TouchPatch_Read(const char* path, uint8_t* patch) {
    // Without blocking: a FIFO in its place must not hold up the start-up.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        printf("Touch patch skipped: cannot open %s: %s\n", path, strerror(errno));
        return -1;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Skip(path, "is not a regular file");
    }
    if (info.st_size != off_t(kTouchPatchSize)) {
        close(fd);
        printf("Touch patch skipped: %s holds %lld bytes, not %u\n", path,
               static_cast<long long>(info.st_size), static_cast<unsigned>(kTouchPatchSize));
        return -1;
    }
    size_t done = 0;
    while (done < kTouchPatchSize) {
        ssize_t n = read(fd, patch + done, kTouchPatchSize - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            close(fd);
            printf("Touch patch skipped: cannot read %s: %s\n", path, strerror(err));
            return -1;
        }
        done += size_t(n);
    }
    close(fd);
    if (!WordsMatch(patch, 0, kHead, sizeof kHead / sizeof kHead[0]) ||
        !ZlibHeaderOk(patch + kTouchPatchStreamOffset))
        return Skip(path, "is not a touch patch (wrong header)");
    if (!WordsMatch(patch, kTailOffset, kTail, sizeof kTail / sizeof kTail[0]))
        return Skip(path, "is not a touch patch (wrong tail)");
    return 0;
}
