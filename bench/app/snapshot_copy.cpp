// Cost of handing liveState to the UI thread: the single block copy the
// snapshot makes when something changed, the lock-free answer when nothing
// did, and the whole snapshot call with its 1 ms pause.

#include <benchmark/benchmark.h>

#include <cstring>

#include "DisplayState.h"
#include "StatusLink.h"
#include "StatusState.h"

namespace {

void BM_RecordBlockCopy(benchmark::State& state) {
    DisplayState copy;
    for (auto _ : state) {
        std::memcpy(&copy, &liveState, sizeof liveState);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sizeof(DisplayState)));
    state.counters["record_bytes"] = sizeof(DisplayState);
}
BENCHMARK(BM_RecordBlockCopy);

void BM_SnapshotUnchanged(benchmark::State& state) {
    DisplayState copy;
    StatusState_Reset();
    StatusLink_TakeSnapshot(&copy);
    int64_t copies = 0;
    for (auto _ : state)
        copies += StatusLink_TakeSnapshot(&copy);
    state.counters["copies_per_call"] =
        benchmark::Counter(static_cast<double>(copies), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapshotUnchanged);

// Includes the 1 ms pause after the locked copy that leaves the receive
// thread room; at 60 frames a second that is the budget one frame spends.
void BM_SnapshotChanged(benchmark::State& state) {
    DisplayState copy;
    int64_t copies = 0;
    for (auto _ : state) {
        StatusState_MarkUpdated(&liveState);
        copies += StatusLink_TakeSnapshot(&copy);
    }
    state.counters["copies_per_call"] =
        benchmark::Counter(static_cast<double>(copies), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapshotChanged)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
