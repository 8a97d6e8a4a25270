#include "ReferenceDataFiles.h"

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

// Mount point names this long (line end included) are shown shortened.
constexpr size_t kMountPointLongLine = 20;
constexpr size_t kMountPointKept = 16;

struct DataFileList {
    const char* missingMessage;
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

// Reads one line; a line longer than the buffer keeps its start and the rest
// of it is skipped, so one long line never becomes several entries.
bool ReadLine(FILE* file, FileLine* line) {
    if (std::fgets(line->text, sizeof(line->text), file) == nullptr) return false;
    line->length = std::strlen(line->text);
    line->rawLength = line->length;
    if (line->length > 0 && line->text[line->length - 1] != '\n') {
        int c;
        while ((c = std::fgetc(file)) != EOF) {
            ++line->rawLength;
            if (c == '\n') break;
        }
    }
    return true;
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
// that a FIFO without a writer cannot stall the receive thread.
FILE* OpenRegularFile(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "r");
    if (file == nullptr) close(fd);
    return file;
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

    FILE* file = OpenRegularFile(path);
    if (file == nullptr) {
        std::printf("%s\n", list.missingMessage);
        return -1;
    }
    FileLine line;
    bool haveLine = ReadLine(file, &line);
    {
        std::lock_guard<std::mutex> hold(stateLock);
        int stored = 0;
        while (haveLine && stored < list.limit) {
            StoreEntry(list, list.entries + static_cast<size_t>(stored) * list.entrySize, line);
            ++stored;
            haveLine = ReadLine(file, &line);
        }
        *list.count = stored;
        std::fclose(file);
        StatusState_MarkUpdated(&liveState);
    }
    return 0;
}

} // namespace

int DataFile_ReadMountPoints(const char* line) {
    static_assert(kMountPointsRead <= kMountPointCapacity, "mount point list too small");
    static_assert(sizeof(liveState.mountPoints[0]) > kMountPointKept + 3,
                  "shortened name must fit");
    return ReadList(line, {"Mount points file not found", &liveState.mountPoints[0][0],
                           sizeof(liveState.mountPoints[0]), kMountPointsRead,
                           &liveState.mountPointCount, true});
}

int DataFile_ReadUhfCompatibilities(const char* line) {
    static_assert(kUhfCompatibilitiesRead <= kUhfCompatCapacity, "compatibility table too small");
    return ReadList(line, {"UHF compatibilities file not found", &liveState.uhfCompatTable[0][0],
                           sizeof(liveState.uhfCompatTable[0]), kUhfCompatibilitiesRead,
                           &liveState.uhfCompatCount, false});
}

int DataFile_ReadUhfChannels(const char* line) {
    static_assert(kUhfChannelsRead <= kUhfChannelCapacity, "channel table too small");
    return ReadList(line, {"UHF channels file not found", &liveState.uhfChannelTable[0][0],
                           sizeof(liveState.uhfChannelTable[0]), kUhfChannelsRead,
                           &liveState.uhfChannelCount, false});
}
