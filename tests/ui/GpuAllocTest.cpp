/*
 * Runs the GpuAlloc functions on one GpuAlloc record held by the fixture, which is cleared and
 * initialised again before each test. A handle packs a slot number in its low 16 bits and that
 * slot's sequence in its high 16 bits, so the tests can tell a live handle from a stale one. Most
 * tests change the record and then pass it to a shared checker that walks the segment table and
 * the slot table. The last test runs thousands of random steps against a simple model and compares
 * both sides after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "GpuAlloc.h"

namespace {

// Every invariant of the record after an operation.
void ExpectConsistent(const GpuAlloc& ga) {
    ASSERT_GE(ga.count, 1u);
    ASSERT_LE(ga.count, 64u);
    // Adds up the lengths walked so far. Each segment must start exactly there, so segments of 100
    // and 200 bytes put the next one at 300, and the final sum must equal kGpuAllocTotal.
    uint32_t address = 0;
    for (uint32_t i = 0; i < ga.count; ++i) {
        const GpuAllocSegment& seg = ga.segments[i];
        ASSERT_EQ(seg.address, address) << "segment " << i << " leaves a gap";
        ASSERT_EQ(seg.length % 4, 0u);
        ASSERT_GT(seg.length, 0u) << "zero-length segment " << i;
        // A free segment may not follow another free one, so freeing has to merge neighbours.
        // Without merging, a large request could fail although enough adjacent memory is free.
        if (seg.idSlot == kGpuAllocNone) {
            if (i > 0) {
                ASSERT_NE(ga.segments[i - 1].idSlot, kGpuAllocNone)
                    << "adjacent free segments at " << i;
            }
        } else {
            ASSERT_LT(seg.idSlot, 64);
            ASSERT_EQ(ga.ids[seg.idSlot].segment, i) << "slot does not point back at segment " << i;
        }
        address += seg.length;
    }
    ASSERT_EQ(address, kGpuAllocTotal);
    // The walk above checks segment to slot; this loop checks the way back. Together they prove a
    // one-to-one link, so no slot still claims a segment that was merged away or given to another
    // slot.
    for (uint32_t s = 0; s < 64; ++s) {
        if (ga.ids[s].segment != kGpuAllocNone) {
            ASSERT_LT(ga.ids[s].segment, ga.count);
            ASSERT_EQ(ga.segments[ga.ids[s].segment].idSlot, s);
        }
    }
}

class GpuAllocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ga = GpuAlloc{};
        GpuAlloc_Init(&ga);
    }
    GpuAlloc ga;
};

TEST_F(GpuAllocTest, InitCoversMemoryWithOneFreeSegmentAndFirstSequenceIsTwo) {
    ExpectConsistent(ga);
    EXPECT_EQ(ga.count, 1u);
    EXPECT_EQ(ga.ids[0].sequence, 1);
    uint32_t h = GpuAlloc_Alloc(&ga, 16, 0);
    // Slot 0 starts with sequence 1 and the allocation moves it to 2, giving the handle 0x20000.
    EXPECT_EQ(h, (2u << 16) | 0u);
    EXPECT_EQ(GpuAlloc_Address(&ga, h), 0);
    EXPECT_EQ(GpuAlloc_Total(&ga), 0x100000u);
}

TEST_F(GpuAllocTest, RoundsUpAndUsesWholeMemoryWithoutZeroLengthRemainder) {
    uint32_t one = GpuAlloc_Alloc(&ga, 1, 0);
    EXPECT_EQ(GpuAlloc_Used(&ga), 4u);
    // This request fits the remaining 1048572 bytes exactly, so the free segment is taken over
    // whole. Splitting it would add a third segment of length zero.
    uint32_t rest = GpuAlloc_Alloc(&ga, 0x100000 - 4, 0);
    EXPECT_NE(rest, kGpuAllocNone);
    EXPECT_EQ(ga.count, 2u);
    ExpectConsistent(ga);
    EXPECT_EQ(GpuAlloc_Alloc(&ga, 4, 0), kGpuAllocNone) << "memory is full";
    GpuAlloc_Free(&ga, one);
    GpuAlloc_Free(&ga, rest);
    // A request for the whole memory succeeds only if the two frees above merged everything into
    // one segment.
    uint32_t all = GpuAlloc_Alloc(&ga, 0x100000, 0);
    EXPECT_EQ(GpuAlloc_Address(&ga, all), 0);
    EXPECT_EQ(ga.count, 1u);
    ExpectConsistent(ga);
}

TEST_F(GpuAllocTest, FreeingMiddleThenLeftThenRightLeavesOneFreeSegment) {
    uint32_t a = GpuAlloc_Alloc(&ga, 100, 0);
    uint32_t b = GpuAlloc_Alloc(&ga, 100, 0);
    uint32_t c = GpuAlloc_Alloc(&ga, 100, 0);
    uint32_t keep = GpuAlloc_Alloc(&ga, 0x100000 - 300, 0); // no free tail
    ASSERT_EQ(ga.count, 4u);
    // The segments start at 0, 100, 200 and 300. Freeing b merges nothing, freeing a must merge
    // with the free segment on its right, and freeing c must merge with the one on its left,
    // taking the count from 4 to 2.
    GpuAlloc_Free(&ga, b);
    ExpectConsistent(ga);
    GpuAlloc_Free(&ga, a);
    ExpectConsistent(ga);
    GpuAlloc_Free(&ga, c);
    ExpectConsistent(ga);
    ASSERT_EQ(ga.count, 2u);
    EXPECT_EQ(ga.segments[0].idSlot, kGpuAllocNone);
    EXPECT_EQ(ga.segments[0].length, 300u);
    // The segment of keep moved from index 3 to index 1 during the merges. The handle still
    // resolves because its slot follows the move.
    EXPECT_EQ(GpuAlloc_Address(&ga, keep), 300);
}

TEST_F(GpuAllocTest, StaleHandlesAreIgnoredAndReadMinusOne) {
    uint32_t h = GpuAlloc_Alloc(&ga, 64, 0);
    GpuAlloc_Free(&ga, h);
    EXPECT_EQ(GpuAlloc_Address(&ga, h), -1);
    uint32_t again = GpuAlloc_Alloc(&ga, 64, 0); // same slot, newer sequence
    EXPECT_EQ(again & 0xFFFF, h & 0xFFFF);
    EXPECT_NE(again, h);
    GpuAlloc_Free(&ga, h); // stale: must not free the new allocation
    EXPECT_EQ(GpuAlloc_Address(&ga, again), 0);
    EXPECT_EQ(GpuAlloc_Address(&ga, kGpuAllocNone), -1);
    // Names slot 3 with a sequence that slot does not have, so a slot number in range is not
    // enough for a lookup.
    EXPECT_EQ(GpuAlloc_Address(&ga, 0xFFFF0003u), -1);
    ExpectConsistent(ga);
}

TEST_F(GpuAllocTest, SweepFreesOnlyUnusedAutoFreeAllocations) {
    uint32_t looked = GpuAlloc_Alloc(&ga, 32, kGpuAllocAutoFree);
    uint32_t forgotten = GpuAlloc_Alloc(&ga, 32, kGpuAllocAutoFree);
    uint32_t persistent = GpuAlloc_Alloc(&ga, 32, 0);
    // The allocation frame counts as use; the first sweep only clears the marks.
    GpuAlloc_Sweep(&ga);
    ExpectConsistent(ga);
    for (int frame = 0; frame < 3; ++frame) {
        // The lookup itself marks the allocation as used, which is what carries it through the
        // next sweep. The forgotten one gets no lookup and goes in the first pass of this loop.
        EXPECT_GE(GpuAlloc_Address(&ga, looked), 0);
        GpuAlloc_Sweep(&ga);
        ExpectConsistent(ga);
    }
    EXPECT_GE(GpuAlloc_Address(&ga, looked), 0);
    EXPECT_EQ(GpuAlloc_Address(&ga, forgotten), -1);
    EXPECT_GE(GpuAlloc_Address(&ga, persistent), 0);
}

TEST_F(GpuAllocTest, SweepFreesAdjacentUnusedAllocationsInOnePass) {
    std::vector<uint32_t> handles;
    for (int i = 0; i < 5; ++i)
        handles.push_back(GpuAlloc_Alloc(&ga, 40, kGpuAllocAutoFree));
    GpuAlloc_Sweep(&ga);
    // Five neighbours are released in this single call. Each merge shifts the segments behind it,
    // so a sweep that stepped past the shifted ones would leave some allocated.
    GpuAlloc_Sweep(&ga);
    ExpectConsistent(ga);
    EXPECT_EQ(ga.count, 1u);
    EXPECT_EQ(GpuAlloc_Used(&ga), 0u);
}

TEST_F(GpuAllocTest, SixtyFourSegmentsRefuseFurtherAllocations) {
    // Each allocation splits the free tail, so n allocations make n + 1 segments and 63 of them
    // fill the table. The next request fails for lack of a table entry, although over a million
    // bytes are free.
    for (int i = 0; i < 63; ++i)
        ASSERT_NE(GpuAlloc_Alloc(&ga, 4, 0), kGpuAllocNone);
    ASSERT_EQ(ga.count, 64u);
    EXPECT_EQ(GpuAlloc_Alloc(&ga, 4, 0), kGpuAllocNone);
    ExpectConsistent(ga);
}

TEST_F(GpuAllocTest, DumpPrintsEverySegment) {
    GpuAlloc_Alloc(&ga, 8, 1);
    testing::internal::CaptureStdout();
    GpuAlloc_Dump(&ga);
    std::string out = testing::internal::GetCapturedStdout();
    // Flags 1 went in and 3 comes out, so allocating sets a further bit. The free tail prints id
    // 64, one past the last valid slot, and 8 + 1048568 gives the full 0x100000 bytes.
    EXPECT_EQ(out, "GpuAlloc:\n"
                   "0: id: 0, addr: 0, len: 8, flags: 3\n"
                   "1: id: 64, addr: 8, len: 1048568, flags: 0\n");
}

// A randomised sequence of operations checked after every step against a
// simple model: live allocations by handle with their sizes, and a byte map
// of which allocation owns each 4-byte unit of memory.
TEST_F(GpuAllocTest, RandomSequenceMatchesModel) {
    // The fixed seed repeats the same sequence on every run, so a reported step number can be
    // reproduced.
    std::mt19937 rng(12345);
    struct Live {
        uint32_t size;
        bool autoFree;
        bool usedThisFrame;
    };
    std::map<uint32_t, Live> live;
    std::vector<uint32_t> dead;
    for (int step = 0; step < 4000; ++step) {
        // Half of the draws allocate, three in ten free, one in ten plays a frame with a sweep,
        // and the rest free a stale handle. A free drawn while nothing is live also ends up in the
        // stale branch.
        int op = static_cast<int>(rng() % 10);
        if (op < 5) {
            uint32_t size = (rng() % 4 == 0) ? rng() % 200000 : rng() % 2000 + 1;
            bool autoFree = rng() % 3 == 0;
            // Read before the allocation, because the call itself changes the used total.
            uint32_t freeBytes = kGpuAllocTotal - GpuAlloc_Used(&ga);
            uint32_t h = GpuAlloc_Alloc(&ga, size, autoFree ? kGpuAllocAutoFree : 0);
            if (h == kGpuAllocNone) {
                // Only a full table or no fitting free segment may refuse.
                bool fits = false;
                for (uint32_t i = 0; i < ga.count; ++i) {
                    if (ga.segments[i].idSlot == kGpuAllocNone &&
                        ga.segments[i].length >= ((size + 3) & ~3u))
                        fits = true;
                }
                EXPECT_TRUE(!fits || ga.count > 63 || live.size() == 64) << "step " << step;
            } else {
                EXPECT_LE((size + 3) & ~3u, freeBytes);
                EXPECT_EQ(live.count(h), 0u);
                // The model keeps the rounded size, for example 5 becomes 8, and starts as used
                // because the allocation frame counts as use.
                live[h] = Live{(size + 3) & ~3u, autoFree, true};
            }
        } else if (op < 8 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            GpuAlloc_Free(&ga, it->first);
            dead.push_back(it->first);
            live.erase(it);
        } else if (op == 8) {
            for (auto& kv : live) {
                if (rng() % 2) {
                    EXPECT_GE(GpuAlloc_Address(&ga, kv.first), 0);
                    kv.second.usedThisFrame = true;
                }
            }
            GpuAlloc_Sweep(&ga);
            // Repeats the sweep's rule on the model: unused auto-free entries die, and survivors
            // lose their mark so that the next frame has to earn it again.
            for (auto it = live.begin(); it != live.end();) {
                if (it->second.autoFree && !it->second.usedThisFrame) {
                    dead.push_back(it->first);
                    it = live.erase(it);
                } else {
                    it->second.usedThisFrame = false;
                    ++it;
                }
            }
        } else if (!dead.empty()) {
            uint32_t stale = dead[rng() % dead.size()];
            GpuAlloc_Free(&ga, stale); // must change nothing
        }
        ExpectConsistent(ga);
        // A failed ASSERT in the helper only leaves the helper, so the loop has to stop here
        // itself.
        if (HasFatalFailure()) return;

        uint32_t used = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (auto& kv : live) {
            // Look up without marking: read the segment directly.
            uint16_t slot = kv.first & 0xFFFF;
            // GpuAlloc_Address would mark every allocation at each step, and then no sweep would
            // free anything.
            ASSERT_EQ(ga.ids[slot].sequence, kv.first >> 16) << "step " << step;
            const GpuAllocSegment& seg = ga.segments[ga.ids[slot].segment];
            ASSERT_EQ(seg.length, kv.second.size);
            ASSERT_EQ((seg.flags & kGpuAllocAutoFree) != 0, kv.second.autoFree);
            ranges.emplace_back(seg.address, seg.length);
            used += seg.length;
        }
        ASSERT_EQ(GpuAlloc_Used(&ga), used) << "step " << step;
        // Once sorted by address, each range needs comparing only with the one before it to rule
        // out any overlap.
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); ++i) {
            ASSERT_LE(ranges[i - 1].first + ranges[i - 1].second, ranges[i].first)
                << "overlap at step " << step;
        }
        for (uint32_t d : dead) {
            if (!live.count(d)) {
                uint16_t slot = d & 0xFFFF;
                ASSERT_NE(ga.ids[slot].sequence, d >> 16)
                    << "dead handle still current at step " << step;
            }
        }
    }
}

} // namespace
