// Read-only view of the chip's address space as the renderer sees it: the
// bitmap and palette fetches read graphics memory or the font ROM.  The model
// registers its buffers as regions; an address outside every region reads as
// nothing (the bitmap is skipped), never as stray host memory.
#pragma once

#include <cstdint>

namespace simrender {

struct ChipMemoryView {
    struct Region {
        uint32_t start;
        uint32_t size;
        const uint8_t* data;
    };
    static constexpr int kMaxRegions = 4;
    Region regions[kMaxRegions] = {};
    int count = 0;

    bool Add(uint32_t start, uint32_t size, const uint8_t* data) {
        if (count == kMaxRegions) return false;
        regions[count++] = Region{start, size, data};
        return true;
    }

    // Host pointer to [addr, addr + len) when the whole span lies in one
    // region, else null.
    const uint8_t* Span(uint32_t addr, uint32_t len) const {
        for (int i = 0; i < count; ++i) {
            const Region& r = regions[i];
            if (addr >= r.start && addr - r.start <= r.size && len <= r.size - (addr - r.start))
                return r.data + (addr - r.start);
        }
        return nullptr;
    }
};

} // namespace simrender
