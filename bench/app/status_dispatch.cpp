// Status lines dispatched per second, over the mix a running receiver sends
// in one second: position and tracking every time, icons and settings now
// and then, a key, a port report.

#include <benchmark/benchmark.h>

#include <cstring>

#include "DisplayState.h"
#include "StatusMessage.h"
#include "StatusState.h"

namespace {

const char* const kSecondOfStatus[] = {
    "@pos,51.1234567,-1.9876543,123.456,RTK FIXED,0.012,0.020,18\n",
    "@trackstat,12,8,6,9,10.0\n",
    "@psrdop,1.2,0.7,1.0\n",
    "@hdgstat,271.125,0.045\n",
    "@spanstat,+1.250,-0.750,271.100,1\n",
    "@date_time,12:34 Tue 15 Dec 2026\n",
    "@battery,87,1\n",
    "@gsmsignal,-75,GOOD\n",
    "@lbandsignal,41,38,0\n",
    "@msksignal,22\n",
    "@uhfsignal,-87.5\n",
    "@cpu,23\n",
    "@gnssicon,1\n",
    "@posicon,1\n",
    "@gnssstat,RTK FIXED\n",
    "@lbandstat,TRACKING\n",
    "@systemstat,OK\n",
    "@datlog,0.0,12.5,64.0,0.0,0.0\n",
    "@serialcom,2,CONFIG,RS232,115200,8,N,1,,Y,GGA-  1;GSV-  5;\n",
    "@ethcom,1,NMEA OUT,TCP,010.000.000.007:05017,GGA-  1;\n",
    "@input,d\n",
    "@uhfconfig,Rx,450.1250,0\n",
};
constexpr size_t kLines = sizeof(kSecondOfStatus) / sizeof(kSecondOfStatus[0]);

void BM_DispatchStatusMix(benchmark::State& state) {
    std::memset(&liveState, 0, sizeof(liveState));
    StatusState_Reset();
    std::strcpy(liveState.uhfCompatTable[0], "MODE:TRIMTALK,GMSK,4800");
    for (auto _ : state) {
        for (const char* line : kSecondOfStatus)
            StatusMessage_Dispatch(line);
        benchmark::DoNotOptimize(liveState.updated);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLines));
    state.SetLabel("items = status lines");
}
BENCHMARK(BM_DispatchStatusMix);

} // namespace
