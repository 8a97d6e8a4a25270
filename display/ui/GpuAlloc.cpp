/*
 * Keeps chip memory as a table of adjoining segments in address order, and a second table of slots
 * that names the segment each live allocation owns. Slots and segments refer to each other by
 * index, so code that moves a segment must also rewrite its slot. A handle carries the slot in its
 * low half and a sequence number in its high half, and lookups and frees compare that number
 * before touching anything. GpuAlloc_Init has to run first, since a zeroed table has no segment to
 * allocate from. GpuAlloc_Sweep then reclaims auto-free memory that went a whole interval without
 * a lookup.
 */
#include "GpuAlloc.h"

#include <cstdio>

namespace {

GpuAlloc g_instance;

uint16_t HandleSlot(uint32_t handle) {
    return static_cast<uint16_t>(handle & 0xFFFF);
}
uint16_t HandleSequence(uint32_t handle) {
    return static_cast<uint16_t>(handle >> 16);
}

// A handle names a live allocation only when its sequence still matches.
bool HandleIsCurrent(const GpuAlloc* ga, uint32_t handle) {
    // The "no allocation" handle decodes to slot 64, so the range test rejects it before the table
    // is indexed.
    uint16_t slot = HandleSlot(handle);
    if (slot >= kGpuAllocSlots) return false;
    return static_cast<int16_t>(ga->ids[slot].sequence) ==
           static_cast<int16_t>(HandleSequence(handle));
}

// Closes a gap of n entries by moving the later ones down, repointing the slot of each live
// segment moved. The vacated tail is reset to empty free entries.
void RemoveSegments(GpuAlloc* ga, uint32_t first, uint32_t n) {
    for (uint32_t i = first; i + n < ga->count; ++i) {
        ga->segments[i] = ga->segments[i + n];
        if (ga->segments[i].idSlot < kGpuAllocSlots)
            ga->ids[ga->segments[i].idSlot].segment = static_cast<uint16_t>(i);
    }
    for (uint32_t i = ga->count - n; i < ga->count; ++i) {
        ga->segments[i] = GpuAllocSegment{kGpuAllocTotal, 0, kGpuAllocNone, 0};
    }
    ga->count -= n;
}

// Joins a newly freed segment with its free neighbours, so two free segments never stay side by
// side. The right side goes first because removing i + 1 leaves index i valid; free lengths 8, 16
// and 8 end as one segment of 32.
void MergeFree(GpuAlloc* ga, uint32_t i) {
    GpuAllocSegment* seg = ga->segments;
    if (i + 1 < ga->count && seg[i + 1].idSlot == kGpuAllocNone) {
        seg[i].length += seg[i + 1].length;
        RemoveSegments(ga, i + 1, 1);
    }
    if (i > 0 && seg[i - 1].idSlot == kGpuAllocNone) {
        seg[i - 1].length += seg[i].length;
        RemoveSegments(ga, i, 1);
    }
}

// Frees the segment owned by a current slot; the slot's sequence moves on so
// every copy of the old handle goes stale.
void FreeSlot(GpuAlloc* ga, uint16_t slot, uint16_t handleSequence) {
    uint16_t segIndex = ga->ids[slot].segment;
    ga->ids[slot].segment = kGpuAllocNone;
    ga->ids[slot].sequence = static_cast<uint16_t>(handleSequence + 1);
    ga->segments[segIndex].idSlot = kGpuAllocNone;
    ga->segments[segIndex].flags = 0;
    MergeFree(ga, segIndex);
}

} // namespace

GpuAlloc* GpuAlloc_Instance() {
    return &g_instance;
}

void GpuAlloc_Init(GpuAlloc* ga) {
    for (auto& id : ga->ids) {
        id.segment = kGpuAllocNone;
        // Sequences are advanced instead of reset, so handles given out before a new
        // initialisation stop matching.
        id.sequence = static_cast<uint16_t>(id.sequence + 1);
    }
    for (auto& seg : ga->segments)
        seg = GpuAllocSegment{kGpuAllocTotal, 0, kGpuAllocNone, 0};
    ga->segments[0] = GpuAllocSegment{0, kGpuAllocTotal, kGpuAllocNone, 0};
    ga->count = 1;
}

uint32_t GpuAlloc_Alloc(GpuAlloc* ga, uint32_t size, uint16_t flags) {
    // A split needs one more entry, so a table already holding 64 segments refuses even a request
    // that would fit exactly.
    if (ga->count > 63) return kGpuAllocNone;
    // Testing the size before rounding keeps the addition below from wrapping.
    if (size > kGpuAllocTotal) return kGpuAllocNone;
    // Rounds up to a multiple of four: 5 becomes 8, 8 stays 8.
    uint32_t rounded = (size + 3u) & ~3u;

    uint32_t segIndex = ga->count;
    // First fit: the lowest-addressed free segment that is long enough wins.
    for (uint32_t i = 0; i < ga->count; ++i) {
        if (ga->segments[i].idSlot == kGpuAllocNone && ga->segments[i].length >= rounded) {
            segIndex = i;
            break;
        }
    }
    if (segIndex == ga->count) return kGpuAllocNone;

    uint16_t slot = kGpuAllocNone;
    for (uint16_t s = 0; s < kGpuAllocSlots; ++s) {
        if (ga->ids[s].segment == kGpuAllocNone) {
            slot = s;
            break;
        }
    }
    if (slot == kGpuAllocNone) return kGpuAllocNone;

    GpuAllocSegment& seg = ga->segments[segIndex];
    uint32_t remainder = seg.length - rounded;
    // Counting as used from birth lets a new auto-free allocation survive the first sweep even if
    // nobody has looked it up yet.
    seg.flags = static_cast<uint16_t>(flags | kGpuAllocUsed);
    seg.length = rounded;
    seg.idSlot = slot;
    ga->ids[slot].segment = static_cast<uint16_t>(segIndex);
    ga->ids[slot].sequence = static_cast<uint16_t>(ga->ids[slot].sequence + 1);

    if (remainder > 0) {
        // Opens a place behind the new segment for the leftover, copying from the end so no entry
        // is overwritten early. The reference seg stays valid because its own entry does not move.
        for (uint32_t i = ga->count; i > segIndex + 1; --i) {
            ga->segments[i] = ga->segments[i - 1];
            if (ga->segments[i].idSlot < kGpuAllocSlots)
                ga->ids[ga->segments[i].idSlot].segment = static_cast<uint16_t>(i);
        }
        ga->segments[segIndex + 1] =
            GpuAllocSegment{seg.address + rounded, remainder, kGpuAllocNone, 0};
        ++ga->count;
    }
    return (static_cast<uint32_t>(ga->ids[slot].sequence) << 16) | slot;
}

int32_t GpuAlloc_Address(GpuAlloc* ga, uint32_t handle) {
    if (!HandleIsCurrent(ga, handle)) return -1;
    uint16_t segIndex = ga->ids[HandleSlot(handle)].segment;
    if (segIndex >= kGpuAllocSlots) return -1;
    // The lookup itself keeps an auto-free allocation alive; a caller that holds on to the address
    // without asking again loses the memory at a later sweep.
    ga->segments[segIndex].flags |= kGpuAllocUsed;
    return static_cast<int32_t>(ga->segments[segIndex].address);
}

void GpuAlloc_Free(GpuAlloc* ga, uint32_t handle) {
    if (!HandleIsCurrent(ga, handle)) return;
    uint16_t slot = HandleSlot(handle);
    if (ga->ids[slot].segment >= kGpuAllocSlots) return;
    FreeSlot(ga, slot, HandleSequence(handle));
}

// Frees auto-free segments not looked up since the previous sweep and clears the mark on the
// others. Segments without the auto-free flag stay until GpuAlloc_Free.
void GpuAlloc_Sweep(GpuAlloc* ga) {
    uint32_t i = 0;
    while (i < ga->count) {
        GpuAllocSegment& seg = ga->segments[i];
        bool used = seg.idSlot != kGpuAllocNone;
        if (used && (seg.flags & kGpuAllocAutoFree) && !(seg.flags & kGpuAllocUsed)) {
            uint16_t slot = seg.idSlot;
            FreeSlot(ga, slot, ga->ids[slot].sequence);
            // Merging moved a later segment into this index: look at it again.
            continue;
        }
        seg.flags &= static_cast<uint16_t>(~kGpuAllocUsed);
        ++i;
    }
}

// Adds up rounded lengths, so a 5-byte allocation counts as 8.
uint32_t GpuAlloc_Used(const GpuAlloc* ga) {
    uint32_t used = 0;
    for (uint32_t i = 0; i < ga->count; ++i) {
        if (ga->segments[i].idSlot != kGpuAllocNone) used += ga->segments[i].length;
    }
    return used;
}

uint32_t GpuAlloc_Total(const GpuAlloc*) {
    return kGpuAllocTotal;
}

void GpuAlloc_Dump(const GpuAlloc* ga) {
    std::printf("GpuAlloc:\n");
    for (uint32_t i = 0; i < ga->count; ++i) {
        const GpuAllocSegment& seg = ga->segments[i];
        std::printf("%i: id: %i, addr: %i, len: %i, flags: %i\n", static_cast<int>(i),
                    static_cast<int>(seg.idSlot), static_cast<int>(seg.address),
                    static_cast<int>(seg.length), static_cast<int>(seg.flags));
    }
}
