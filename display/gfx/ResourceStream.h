// Copies asset files into graphics memory: raw, through the co-processor's
// decompressor, or through its image decoder.  Each returns 1 on success and
// 0 when the file cannot be opened (nothing is then sent to the chip).
#pragma once

#include <cstdint>

#include "GfxBus.h"

constexpr uint32_t kResourceChunk = 512;

// The folder relative file names are read from: the working folder when
// empty (the start value).  The text is copied.
void Resource_SetFolder(const char* folder);
const char* Resource_Folder();

int Resource_LoadRaw(HalContext* ctx, uint32_t address, const char* path);
int Resource_LoadInflate(HalContext* ctx, uint32_t address, const char* path);
int Resource_LoadImage(HalContext* ctx, uint32_t address, const char* path);
