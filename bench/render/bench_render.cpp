// Render time per frame: the frame each demo shows, replayed from a copy of
// the chip's memory, and a synthetic frame of 300 text and rectangle words.
#include "ChipDraw.h"
#include "ChipRegisters.h"
#include "DemoSimRun.h"
#include "DisplayListRenderer.h"
#include "DlEncode.h"
#include "RomFonts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace simrender;

namespace {

// Times DisplayListRenderer on fixed input: the chip memory below the display list, the list's
// words and the bitmap handle table. The demo benchmark gets these by running a demo on the chip
// model; the synthetic one builds memory, a font handle and a list by hand. Both keep the result
// in static storage, because the library may call a benchmark function several times, and hand it
// to the same timed loop.
struct Captured {
    std::vector<uint8_t> memory; // chip addresses 0 .. RAM_DL
    std::vector<uint32_t> list;
    BitmapHandle handles[kBitmapHandles];
};

struct Stop {};

// The frame a demo shows after `frames` frames, captured in its swap.
Captured Capture(const char* index, int frames) {
    Captured c;
    DemoSimOptions o;
    o.frames = frames;
    // The exception unwinds out of DemoSim_Run to the catch below, which ends the run.
    o.onStop = [] { throw Stop{}; };
    // Each frame overwrites the copy, so the last one before the stop is what remains.
    o.onFrame = [&](int, ChipModel& chip, const Frame&) {
        c.memory.assign(chip.Memory(), chip.Memory() + RAM_DL);
        const uint32_t* dl = reinterpret_cast<const uint32_t*>(chip.Memory() + RAM_DL);
        c.list.assign(dl, dl + RAM_DL_SIZE / 4);
        for (int h = 0; h < kBitmapHandles; ++h)
            c.handles[h] = ChipDraw_Of(chip).handles[h];
    };
    std::string a0 = "PanelDemo-sim", a1 = index;
    char* argv[] = {&a0[0], &a1[0], nullptr};
    // The demo's own lines would mix with the figures.
    std::fflush(stdout);
    const int saved = dup(1), null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    try {
        DemoSim_Run(o, 2, argv);
    } catch (const Stop&) {
    }
    // Must come before descriptor 1 is restored, or demo text still in stdio's buffer would land
    // in the real output.
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, 1);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return c;
}

void RenderCaptured(benchmark::State& state, const Captured& c) {
    ChipMemoryView view;
    view.Add(0, RAM_DL, c.memory.data());
    auto frame = std::make_unique<Frame>();
    DisplayListRenderer renderer;
    BitmapHandle handles[kBitmapHandles];
    uint32_t words = 0;
    for (auto _ : state) {
        // Each render starts from the captured handles, whatever the previous one left in the
        // working copy. This copying is part of the measured time.
        for (int h = 0; h < kBitmapHandles; ++h)
            handles[h] = c.handles[h];
        words = renderer.Render(c.list.data(), uint32_t(c.list.size()), view, handles, *frame)
                    .wordsExecuted;
        benchmark::DoNotOptimize(frame->rgba[0]);
    }
    state.counters["words"] = words;
}

void BM_DemoFrame(benchmark::State& state) {
    // The benchmark argument is a position, not a demo number: 11 selects demo 13, as 12 is not
    // listed. This list, the cache size and DenseRange(0, 12) must change together.
    static const char* const kDemos[] = {"1", "2", "3",  "4",  "5",  "6", "7",
                                         "8", "9", "10", "11", "13", "14"};
    const char* index = kDemos[state.range(0)];
    static std::unique_ptr<Captured> cache[13];
    std::unique_ptr<Captured>& c = cache[state.range(0)];
    if (!c) c = std::make_unique<Captured>(Capture(index, 2));
    state.SetLabel(std::string("demo ") + index);
    RenderCaptured(state, *c);
}
BENCHMARK(BM_DemoFrame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// 300 words: 100 glyphs of ROM font 28 in lines of text and 50 filled
// rectangles of two vertices with a colour each.
void BM_TextAndRects300(benchmark::State& state) {
    static std::unique_ptr<Captured> c;
    if (!c) {
        c = std::make_unique<Captured>();
        c->memory.assign(RAM_DL, 0);
        simfonts::RomFonts_Build(c->memory.data() + simfonts::kFontRomStart);
        const uint8_t* root = c->memory.data() + simfonts::kFontRootAddress;
        // The table address is read low byte first from three bytes. Its metric blocks start at
        // font 16, so font 28 lies 12 blocks in.
        const uint32_t table = uint32_t(root[0]) | uint32_t(root[1]) << 8 | uint32_t(root[2]) << 16;
        const simfonts::FontMetrics m = simfonts::Font_ParseMetrics(
            c->memory.data() + table + (28 - 16) * simfonts::kMetricBlockSize);
        BitmapHandle& h = c->handles[28];
        h.source = m.address;
        h.format = uint8_t(m.format);
        h.stride = uint16_t(m.stride);
        h.lines = uint16_t(m.height);
        h.width = uint16_t(m.maxWidth);
        h.height = uint16_t(m.height);
        std::vector<uint32_t>& l = c->list;
        l = {simdl::ClearColorRgb(0x102030), simdl::Clear(1, 1, 1), simdl::LineWidth(24),
             simdl::Begin(simdl::kRects)};
        for (int i = 0; i < 50; ++i) {
            // The step never carries from one colour byte into the next: the last rectangle, i =
            // 49, gets 0xB3A291.
            l.push_back(simdl::ColorRgb(0x204060 + uint32_t(i) * 0x030201));
            l.push_back(
                simdl::Vertex2ii(uint32_t(5 + (i % 5) * 62), uint32_t(5 + (i / 5) * 23), 0, 0));
            l.push_back(
                simdl::Vertex2ii(uint32_t(60 + (i % 5) * 62), uint32_t(22 + (i / 5) * 23), 0, 0));
        }
        l.push_back(simdl::ColorRgb(0xFFFFFF));
        l.push_back(simdl::Begin(simdl::kBitmaps));
        const char* text = "Position 52.1234567 N 004.7654321 E height 12.345 m ";
        for (int i = 0; i < 100; ++i) {
            // The text is 52 characters long, so i = 52 starts again at its first letter and the
            // terminator is never drawn.
            const char ch = text[i % 52];
            l.push_back(simdl::Vertex2ii(uint32_t(4 + (i % 25) * 12), uint32_t(20 + (i / 25) * 50),
                                         28, uint32_t(ch)));
        }
        // The list holds 4 + 50 * 3 + 2 + 100 = 256 words here; 43 no-ops and the closing Display
        // bring it to exactly 300.
        while (l.size() < 299)
            l.push_back(simdl::Nop());
        l.push_back(simdl::Display());
    }
    RenderCaptured(state, *c);
}
BENCHMARK(BM_TextAndRects300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
