// Writing beside the destination and renaming on success: a read error in
// the middle of a log, a full disk or a stopped run must not leave a cut
// conversion under the destination's name, nor destroy the file that was
// there.  Devices, FIFOs and the like are written in place: they cannot be
// renamed over, and nothing of them can be taken back.

#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "ConvertOutput.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "ConvertSettings.h"

namespace {

// The file being written and the name it gets; the signal handler reads the
// first.
char g_temporaryPath[PATH_MAX + 16];
char g_finalPath[PATH_MAX];

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool sameFile(const struct stat& a, const ConvertFileIdentity& b) {
    return static_cast<uint64_t>(a.st_dev) == b.device &&
           static_cast<uint64_t>(a.st_ino) == b.inode;
}

// A run stopped by a signal leaves no temporary file behind.
void removeTemporaryAndStop(int signalNumber) {
    unlink(g_temporaryPath);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void catchStopSignals(bool on) {
    for (const int s : kStopSignals)
        std::signal(s, on ? removeTemporaryAndStop : SIG_DFL);
}

// The temporary file ".NAME.XXXXXX" beside the destination; false when the
// folder takes no new file (the caller then writes in place).
bool openTemporary(const char* name, const struct stat* existing, ConvertOutput* out) {
    // A link to a file stays a link: the file it names is replaced.
    char resolved[PATH_MAX];
    const char* target = name;
    if (existing != nullptr) {
        if (realpath(name, resolved) == nullptr) return false;
        target = resolved;
    }
    const size_t length = std::strlen(target);
    if (length >= sizeof g_finalPath) return false;
    std::memcpy(g_finalPath, target, length + 1);
    const char* slash = std::strrchr(g_finalPath, '/');
    const int folder = slash == nullptr ? 0 : static_cast<int>(slash - g_finalPath + 1);
    const int written = std::snprintf(g_temporaryPath, sizeof g_temporaryPath, "%.*s.%s.XXXXXX",
                                      folder, g_finalPath, g_finalPath + folder);
    if (written < 0 || static_cast<size_t>(written) >= sizeof g_temporaryPath) return false;
    const int fd = mkstemp(g_temporaryPath);
    if (fd < 0) return false;
    // The permissions the file would have had if written in place.
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    out->file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (out->file == nullptr) {
        close(fd);
        unlink(g_temporaryPath);
        return false;
    }
    out->temporary = true;
    catchStopSignals(true);
    return true;
}

void removeTemporary(ConvertOutput* out) {
    if (!out->temporary) return;
    unlink(g_temporaryPath);
    catchStopSignals(false);
    g_temporaryPath[0] = 0;
    out->temporary = false;
}

} // namespace

int ConvertOutput_Open(const char* name, const ConvertFileIdentity* input, bool mayStage, FILE* err,
                       ConvertOutput* out) {
    *out = ConvertOutput{};
    out->name = name;
    struct stat st {};
    if (name == nullptr) {
        if (input != nullptr && fstat(STDOUT_FILENO, &st) == 0 && sameFile(st, *input)) {
            std::fputs("Will not write standard output: it is the input file\n", err);
            return CONVERT_OUTPUT_IS_INPUT;
        }
        out->file = stdout;
        return CONVERT_OK;
    }
    const bool exists = stat(name, &st) == 0;
    if (exists && input != nullptr && sameFile(st, *input)) {
        std::fprintf(err, "Will not write '%s': it is the input file\n", name);
        return CONVERT_OUTPUT_IS_INPUT;
    }
    struct stat link {};
    const bool dangling = !exists && lstat(name, &link) == 0;
    // An existing file we may not write is left to fopen to refuse.
    const bool replaceable = !exists || (S_ISREG(st.st_mode) && access(name, W_OK) == 0);
    if (mayStage && !dangling && replaceable && openTemporary(name, exists ? &st : nullptr, out)) {
        return CONVERT_OK;
    }
    out->file = std::fopen(name, "wb");
    if (out->file == nullptr) {
        std::fprintf(err, "Could not create '%s'\n", name);
        return CONVERT_CANNOT_CREATE;
    }
    out->regular = fstat(fileno(out->file), &st) == 0 && S_ISREG(st.st_mode);
    return CONVERT_OK;
}

bool ConvertOutput_Finish(ConvertOutput* out) {
    FILE* file = out->file;
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    if (file == stdout) return written;
    if (!written) {
        ConvertOutput_Discard(out);
        return false;
    }
    out->file = nullptr;
    if (std::fclose(file) != 0) {
        if (out->temporary) removeTemporary(out);
        return false;
    }
    if (!out->temporary) return true;
    if (std::rename(g_temporaryPath, g_finalPath) != 0) {
        removeTemporary(out);
        return false;
    }
    catchStopSignals(false);
    g_temporaryPath[0] = 0;
    out->temporary = false;
    return true;
}

void ConvertOutput_Discard(ConvertOutput* out) {
    FILE* file = out->file;
    out->file = nullptr;
    if (file == nullptr || file == stdout) return;
    if (out->regular) {
        // Written in place (its folder takes no new file): emptied rather
        // than left holding part of a conversion.
        const int emptied = ftruncate(fileno(file), 0);
        (void)emptied;
    }
    std::fclose(file);
    removeTemporary(out);
}
