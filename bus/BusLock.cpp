// The bus lock: flock(2) on a file under /run/lock, holding the id of the
// process that has the bus so that a refused program can name it.
#include "BusLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

char g_path[256] = "/run/lock/marlune-display-bus.lock";
// The open lock file while this process holds the lock; -1 before.
int g_fd = -1;

// The process id written by the holder, or 0 when the file holds none.
long HolderOf(int fd) {
    char text[24] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    long pid = strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

} // namespace

int BusLock_SetPath(const char* path) {
    size_t length = strlen(path);
    if (length >= sizeof g_path) return -1;
    memcpy(g_path, path, length + 1);
    return 0;
}

const char* BusLock_Path() {
    return g_path;
}

int BusLock_Take() {
    if (g_fd >= 0) return kBusLockTaken;
    int fd = open(g_path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A file left by another user: locking needs no write access.
    if (fd < 0 && errno == EACCES) fd = open(g_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kBusLockNoFile;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return err == EWOULDBLOCK ? kBusLockBusy : kBusLockNoFile;
    }
    char text[24];
    int length = snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
    if (ftruncate(fd, 0) == 0) {
        ssize_t written = pwrite(fd, text, static_cast<size_t>(length), 0);
        (void)written; // the id only helps the message of a refused program
    }
    g_fd = fd;
    return kBusLockTaken;
}

bool BusLock_TakeOrReport(const char* program) {
    int code = BusLock_Take();
    if (code == kBusLockTaken) return true;
    if (code == kBusLockBusy) {
        long holder = 0;
        int fd = open(g_path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            holder = HolderOf(fd);
            close(fd);
        }
        if (holder > 0)
            printf("%s: the display bus is in use by process %ld (lock %s); not starting\n",
                   program, holder, g_path);
        else
            printf("%s: the display bus is in use by another program (lock %s); not starting\n",
                   program, g_path);
    } else {
        printf("%s: cannot take the display bus lock %s: %s; not starting\n", program, g_path,
               strerror(errno));
    }
    fflush(stdout);
    return false;
}
