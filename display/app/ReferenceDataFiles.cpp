#include "ReferenceDataFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DisplayState.h"
#include "StatusFields.h"
#include "StatusLocks.h"
#include "StatusState.h"

namespace {

constexpr size_t kPathCapacity = 200;
// Longer than any entry, so a cut line is always cut by its entry size.
constexpr size_t kLineBuffer = 128;
constexpr size_t kReadBlock = 4096;

// Mount point names this long (line end included) are shown shortened.
constexpr size_t kMountPointLongLine = 20;
constexpr size_t kMountPointKept = 16;

// The largest list, built outside stateLock before it is stored.
constexpr size_t kStagedBytes = sizeof(liveState.mountPoints[0]) * kMountPointsRead;

struct DataFileList {
    const char* name; // "Mount points" ...: starts the reader's messages
    char* entries;
    size_t entrySize;
    int limit;
    int* count;
    bool shortenLongLines;
};

struct FileLine {
    char text[kLineBuffer];
    size_t length;    // characters in text
    size_t rawLength; // characters in the file, line end included
};

// Reads a file in blocks, never more than the byte budget.
struct BudgetReader {
    int fd;
    char block[kReadBlock];
    size_t at, end;
    size_t total; // bytes taken from the file
    bool done;
    bool cut; // the file goes on beyond the budget
};

bool Refill(BudgetReader* r) {
    if (r->done) return false;
    // One byte more than the budget tells a file of exactly that size from a
    // longer one.
    const size_t room = kDataFileByteBudget + 1 - r->total;
    ssize_t n;
    do {
        n = read(r->fd, r->block, room < sizeof r->block ? room : sizeof r->block);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // End of file, or a read error: the file held what was read so far.
        r->done = true;
        return false;
    }
    size_t got = static_cast<size_t>(n);
    r->total += got;
    if (r->total > kDataFileByteBudget) {
        got -= r->total - kDataFileByteBudget;
        r->total = kDataFileByteBudget;
        r->cut = true;
        r->done = true;
    }
    r->at = 0;
    r->end = got;
    return got > 0;
}

// Reads one line; a line longer than the buffer keeps its start and the rest
// of it is skipped, so one long line never becomes several entries.  False
// when nothing was left to read.
bool ReadLine(BudgetReader* r, FileLine* line) {
    size_t kept = 0;
    line->rawLength = 0;
    for (;;) {
        if (r->at == r->end && !Refill(r)) break;
        const char c = r->block[r->at++];
        ++line->rawLength;
        if (kept < sizeof(line->text) - 1) line->text[kept++] = c;
        if (c == '\n') break;
    }
    line->text[kept] = '\0';
    // A NUL byte ends the text, as it would for any C string.
    line->length = std::strlen(line->text);
    return line->rawLength > 0;
}

void StoreEntry(const DataFileList& list, char* entry, const FileLine& line) {
    if (list.shortenLongLines && line.rawLength >= kMountPointLongLine) {
        std::memcpy(entry, line.text, kMountPointKept);
        std::memcpy(entry + kMountPointKept, "...", 4);
        return;
    }
    StatusFields_StoreText(entry, list.entrySize, line.text, line.length);
}

// Only a regular file can be a list: a directory would read as an empty list
// and a device like /dev/zero would never end.  The open does not block, so
// that a FIFO without a writer cannot stall the receive thread.  -1 when the
// path names no readable regular file.
int OpenRegularFile(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Opens and reads the file into `staged`, entry after entry; the number of
// entries, or -1 when the file cannot be opened.  Takes no lock.
int StageList(const char* path, const DataFileList& list, char* staged, bool* cut) {
    BudgetReader reader;
    reader.fd = OpenRegularFile(path);
    if (reader.fd < 0) return -1;
    reader.at = reader.end = reader.total = 0;
    reader.done = reader.cut = false;
    int stored = 0;
    FileLine line;
    while (stored < list.limit && ReadLine(&reader, &line)) {
        StoreEntry(list, staged + static_cast<size_t>(stored) * list.entrySize, line);
        ++stored;
    }
    close(reader.fd);
    *cut = reader.cut;
    return stored;
}

int ReadList(const char* statusLine, const DataFileList& list) {
    // Field 1 is the text between the first and the second comma; an empty
    // field names no file.
    char path[kPathCapacity] = "";
    const char* field = std::strchr(statusLine, ',');
    if (field != nullptr) {
        ++field;
        StatusFields_StoreText(path, sizeof(path), field, std::strcspn(field, ","));
    }

    // The file may be slow or huge: it is read with no lock of the link held.
    char staged[kStagedBytes];
    bool cut = false;
    const bool left = StatusLocks_LeaveReceive();
    const int stored = StageList(path, list, staged, &cut);
    StatusLocks_ReenterReceive(left);
    if (stored < 0) {
        std::printf("%s file not found\n", list.name);
        return -1;
    }
    if (cut) std::printf("%s file cut after %zu bytes\n", list.name, kDataFileByteBudget);

    std::lock_guard<std::mutex> hold(stateLock);
    // Each text with its NUL only: the bytes after it keep what they held.
    for (int i = 0; i < stored; ++i) {
        const char* text = staged + static_cast<size_t>(i) * list.entrySize;
        std::memcpy(list.entries + static_cast<size_t>(i) * list.entrySize, text,
                    strnlen(text, list.entrySize - 1) + 1);
    }
    *list.count = stored;
    StatusState_MarkUpdated(&liveState);
    return 0;
}

} // namespace

int DataFile_ReadMountPoints(const char* line) {
    static_assert(kMountPointsRead <= kMountPointCapacity, "mount point list too small");
    static_assert(sizeof(liveState.mountPoints[0]) > kMountPointKept + 3,
                  "shortened name must fit");
    return ReadList(line,
                    {"Mount points", &liveState.mountPoints[0][0], sizeof(liveState.mountPoints[0]),
                     kMountPointsRead, &liveState.mountPointCount, true});
}

int DataFile_ReadUhfCompatibilities(const char* line) {
    static_assert(kUhfCompatibilitiesRead <= kUhfCompatCapacity, "compatibility table too small");
    static_assert(sizeof(liveState.uhfCompatTable[0]) * kUhfCompatibilitiesRead <= kStagedBytes,
                  "staging area too small");
    return ReadList(line, {"UHF compatibilities", &liveState.uhfCompatTable[0][0],
                           sizeof(liveState.uhfCompatTable[0]), kUhfCompatibilitiesRead,
                           &liveState.uhfCompatCount, false});
}

int DataFile_ReadUhfChannels(const char* line) {
    static_assert(kUhfChannelsRead <= kUhfChannelCapacity, "channel table too small");
    static_assert(sizeof(liveState.uhfChannelTable[0]) * kUhfChannelsRead <= kStagedBytes,
                  "staging area too small");
    return ReadList(line, {"UHF channels", &liveState.uhfChannelTable[0][0],
                           sizeof(liveState.uhfChannelTable[0]), kUhfChannelsRead,
                           &liveState.uhfChannelCount, false});
}
