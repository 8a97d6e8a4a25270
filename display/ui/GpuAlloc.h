// Graphics-memory (RAM_G) allocator: pure host-side bookkeeping of the
// chip's 1 MiB, handing out generational handles instead of addresses so a
// cached handle can be re-validated on every use.
#pragma once

#include <cstdint>

constexpr uint32_t kGpuAllocSlots = 64;
constexpr uint32_t kGpuAllocNone = 64; // handle meaning "no allocation"
constexpr uint32_t kGpuAllocTotal = 0x100000;

constexpr uint16_t kGpuAllocAutoFree = 1; // freed by the sweep when unused for a frame
constexpr uint16_t kGpuAllocUsed = 2;     // looked up since the last sweep

struct GpuAllocId {
    uint16_t segment; // 64: slot free
    uint16_t sequence;
};

struct GpuAllocSegment {
    uint32_t address;
    uint32_t length;
    uint16_t idSlot; // 64: segment free
    uint16_t flags;
};

struct GpuAlloc {
    GpuAllocId ids[kGpuAllocSlots];
    GpuAllocSegment segments[kGpuAllocSlots];
    uint32_t count;
};
static_assert(sizeof(GpuAlloc) == 1028, "GpuAlloc record layout");

// The process-wide instance used by the bitmap loader and the frame loop.
GpuAlloc* GpuAlloc_Instance();

void GpuAlloc_Init(GpuAlloc* ga);
uint32_t GpuAlloc_Alloc(GpuAlloc* ga, uint32_t size, uint16_t flags);
int32_t GpuAlloc_Address(GpuAlloc* ga, uint32_t handle);
void GpuAlloc_Free(GpuAlloc* ga, uint32_t handle);
void GpuAlloc_Sweep(GpuAlloc* ga);
uint32_t GpuAlloc_Used(const GpuAlloc* ga);
uint32_t GpuAlloc_Total(const GpuAlloc* ga);
void GpuAlloc_Dump(const GpuAlloc* ga);
