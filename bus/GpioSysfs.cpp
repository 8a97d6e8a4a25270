// sysfs backend of GpioPin: export, direction and value files under the GPIO
// root.  Release and Write use only close/open/write so that the signal
// handler may call them; every path they need is built beforehand.
#include "GpioSysfs.h"
#include "GpioPin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Longest root that leaves room for "/gpio" + the longest name + "/direction"
// in the pin's path fields.
constexpr size_t kMaxRootLength = sizeof(GpioPin::directionPath) - 1 - (sizeof "/gpio" - 1) -
                                  (sizeof(GpioPin::name) - 1) - (sizeof "/direction" - 1);

char g_root[kMaxRootLength + 1] = "/sys/class/gpio";
char g_exportPath[kMaxRootLength + 16] = "/sys/class/gpio/export";
char g_unexportPath[kMaxRootLength + 16] = "/sys/class/gpio/unexport";

// write(2) of a whole text; false on error or short write.
bool WriteText(int fd, const char* text, size_t length) {
    ssize_t n = write(fd, text, length);
    return n == static_cast<ssize_t>(length);
}

// Unexports `name`; the result only says whether the kernel accepted it.
int Unexport(const char* name) {
    int fd = open(g_unexportPath, O_WRONLY);
    if (fd < 0) return kGpioUnexportOpen;
    bool ok = WriteText(fd, name, strlen(name));
    close(fd);
    return ok ? 0 : kGpioAttachOpen;
}

void CloseValue(GpioPin* p) {
    if (p->fd >= 0) {
        close(p->fd);
        p->fd = -1;
    }
}

// Failure after the export step: give the line back, keep errno of the cause.
int FailAfterExport(GpioPin* p, int code) {
    int saved = errno;
    GpioPin_Release(p);
    errno = saved;
    return code;
}

} // namespace

int GpioSysfs_SetRoot(const char* root) {
    size_t length = strlen(root);
    if (length > kMaxRootLength) return -1;
    memcpy(g_root, root, length + 1);
    snprintf(g_exportPath, sizeof g_exportPath, "%s/export", g_root);
    snprintf(g_unexportPath, sizeof g_unexportPath, "%s/unexport", g_root);
    return 0;
}

const char* GpioSysfs_Root() {
    return g_root;
}

int GpioPin_Open(GpioPin* p, int pin, const char* direction) {
    bool out = strcmp(direction, "out") == 0;
    if (!out && strcmp(direction, "in") != 0) return kGpioBadDirectionOrExport;

    p->pin = pin;
    snprintf(p->name, sizeof p->name, "%d", pin);
    CloseValue(p);
    // Frees a line left exported by an earlier run; failing only means it was not.
    if (!p->attached) Unexport(p->name);
    p->attached = false;
    snprintf(p->valuePath, sizeof p->valuePath, "%s/gpio%s/value", g_root, p->name);

    int fd = open(g_exportPath, O_WRONLY);
    if (fd < 0) return kGpioBadDirectionOrExport;
    if (!WriteText(fd, p->name, strlen(p->name))) {
        int saved = errno;
        close(fd);
        p->fd = -1;
        errno = saved;
        return kGpioExportWrite;
    }
    close(fd);
    p->exported = true;

    snprintf(p->directionPath, sizeof p->directionPath, "%s/gpio%s/direction", g_root, p->name);
    fd = open(p->directionPath, O_WRONLY);
    if (fd < 0) return FailAfterExport(p, kGpioDirectionOpen);
    // Exactly three bytes: "out", or "in" with its terminating zero.
    if (!WriteText(fd, out ? "out" : "in", 3)) {
        int saved = errno;
        close(fd);
        errno = saved;
        return FailAfterExport(p, kGpioDirectionWrite);
    }
    close(fd);

    p->fd = open(p->valuePath, O_RDWR);
    if (p->fd < 0) return FailAfterExport(p, kGpioValueOpen);
    return kGpioOk;
}

int GpioPin_Attach(GpioPin* p, int pin) {
    CloseValue(p);
    p->pin = pin;
    snprintf(p->name, sizeof p->name, "%d", pin);
    snprintf(p->valuePath, sizeof p->valuePath, "%s/gpio%s/value", g_root, p->name);
    p->fd = open(p->valuePath, O_RDWR);
    if (p->fd < 0) return kGpioAttachOpen;
    p->attached = true;
    return kGpioOk;
}

int GpioPin_Release(GpioPin* p) {
    CloseValue(p);
    if (p->attached) return kGpioOk;
    if (p->name[0] == '\0') return kGpioNoLine;
    int fd = open(g_unexportPath, O_WRONLY);
    if (fd < 0) return kGpioUnexportOpen;
    if (!WriteText(fd, p->name, strlen(p->name))) {
        int saved = errno;
        close(fd);
        errno = saved;
        return kGpioAttachOpen;
    }
    p->name[0] = '\0';
    p->exported = false;
    close(fd);
    return kGpioOk;
}

int GpioPin_Write(GpioPin* p, int level) {
    if (p->fd < 0) return kGpioBadDirectionOrExport;
    if (level > 0) return WriteText(p->fd, "1", 1) ? kGpioOk : kGpioExportWrite;
    return WriteText(p->fd, "0", 1) ? kGpioOk : kGpioWriteZero;
}

int GpioPin_Read(GpioPin* p) {
    if (p->fd < 0) return kGpioBadDirectionOrExport;
    if (lseek(p->fd, 0, SEEK_SET) < 0) return kGpioExportWrite;
    char buffer[8];
    ssize_t n = read(p->fd, buffer, sizeof buffer);
    // An empty read has no first character: an error, not a stray level.
    if (n <= 0) return kGpioWriteZero;
    return buffer[0] - '0';
}
