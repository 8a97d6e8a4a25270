#include "ResourceStream.h"

#include <cstdio>
#include <string>

#include "CmdBuffer.h"
#include "CoCmd.h"

namespace {

std::string g_folder;
std::string g_fullPath;

// Opens the file and takes its size once; the read loop also ends on a read
// that returns nothing, so a file that shrinks meanwhile cannot hang it.
// `opened` runs once the file is open, before the first chunk.
template <typename Opened, typename Sink>
int StreamFile(const char* path, Opened opened, Sink sink) {
    // The chip gets the frame's words so far first, as if nothing were
    // collected: the stream lands where it was called.
    CmdBuffer_Flush();
    if (!g_folder.empty() && path[0] != '/') {
        g_fullPath = g_folder;
        g_fullPath += '/';
        g_fullPath += path;
        path = g_fullPath.c_str();
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::printf("Unable to open file: \"%s\"\n", path);
        return 0;
    }
    // Unbuffered: each 512-byte read is one read of the file, so a file that
    // shrinks is noticed at the next chunk.
    std::setvbuf(file, nullptr, _IONBF, 0);
    opened();
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size < 0) size = 0;

    uint8_t buffer[kResourceChunk] = {};
    unsigned long remaining = static_cast<unsigned long>(size);
    while (remaining > 0) {
        size_t want = remaining < kResourceChunk ? static_cast<size_t>(remaining) : kResourceChunk;
        size_t got = std::fread(buffer, 1, want, file);
        if (got == 0) break;
        sink(buffer, static_cast<uint32_t>(got));
        remaining -= got;
    }
    std::fclose(file);
    return 1;
}

// The co-processor takes whole words; the bytes past the read count are
// stale buffer contents that the decoder ignores.
template <typename Opened>
int StreamToCoprocessor(HalContext* ctx, const char* path, Opened opened) {
    int ok = StreamFile(path, opened, [ctx](const uint8_t* data, uint32_t length) {
        Hal_WrCmdBuf(ctx, data, (length + 3u) & ~3u);
    });
    if (ok) Hal_WaitCmdIdle(ctx);
    return ok;
}

} // namespace

void Resource_SetFolder(const char* folder) {
    g_folder = folder;
}

const char* Resource_Folder() {
    return g_folder.c_str();
}

int Resource_LoadRaw(HalContext* ctx, uint32_t address, const char* path) {
    return StreamFile(
        path, [] {},
        [ctx, &address](const uint8_t* data, uint32_t length) {
            Hal_WrMem(ctx, address, data, length);
            address += length;
        });
}

int Resource_LoadInflate(HalContext* ctx, uint32_t address, const char* path) {
    return StreamToCoprocessor(ctx, path, [ctx, address] {
        Hal_WrCmd32(ctx, CMD_INFLATE);
        Hal_WrCmd32(ctx, address);
    });
}

int Resource_LoadImage(HalContext* ctx, uint32_t address, const char* path) {
    return StreamToCoprocessor(ctx, path, [ctx, address] {
        Hal_WrCmd32(ctx, CMD_LOADIMAGE);
        Hal_WrCmd32(ctx, address);
        Hal_WrCmd32(ctx, OPT_NODL);
    });
}
