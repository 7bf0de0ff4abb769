// The window surface's bulk operations, each to be read as a ratio to BM_SurfaceMemcpy (a memcpy of the
// 629 x 424 x 4-byte surface) measured in the same run:
//   Clear:       Graphics::Clear of the whole surface.
//   CopyImage:   Graphics::DrawImage of a 629 x 424 picture at alpha 255 (row copies).
//   Text:        1,000 lines of 60 glyphs of mixed text, drawn with DrawText at alpha 255.
//   FillRects:   10,000 blended (alpha 128) filled 20 x 20 rectangles spread over the surface.
// Run with --benchmark_repetitions=5 (the default below) and compare the medians.
#include "core/ImageBuffer.h"
#include "core/String.h"
#include "graphics/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr size_t surfaceWords = size_t(Graphics::Width) * Graphics::Height;

void BM_SurfaceMemcpy(benchmark::State &state)
{
    std::vector<uint32_t> from(surfaceWords, 0x123456), to(surfaceWords);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), surfaceWords * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_Clear(benchmark::State &state)
{
    Graphics g;
    for (auto _ : state)
    {
        g.Clear();
        benchmark::DoNotOptimize(g.Data());
        benchmark::ClobberMemory();
    }
}

void BM_CopyImage(benchmark::State &state)
{
    Graphics g;
    ImageBuffer image(Graphics::Width, Graphics::Height);
    std::fill(image.pixels.get(), image.pixels.get() + surfaceWords, 0x123456u);
    for (auto _ : state)
    {
        g.DrawImage(&image, 0, 0, 255);
        benchmark::DoNotOptimize(g.Data());
        benchmark::ClobberMemory();
    }
}

void BM_Text(benchmark::State &state)
{
    Graphics g;
    g.Clear();
    const String line("The quick brown fox jumps over the lazy dog, 0123456789 ABCD");
    for (auto _ : state)
    {
        for (int k = 0; k < 1000; ++k)
            g.DrawText(2 + (k % 7), (k * 12) % 420, line, 255, 255, 255, 255);
        benchmark::DoNotOptimize(g.Data());
        benchmark::ClobberMemory();
    }
    state.counters["glyphs"] = double(line.size()) * 1000;
}

void BM_FillRects(benchmark::State &state)
{
    Graphics g;
    g.Clear();
    for (auto _ : state)
    {
        for (int k = 0; k < 10000; ++k)
            g.FillRect((k * 37) % 609, (k * 53) % 404, 20, 20, k & 255, 128, 64, 128);
        benchmark::DoNotOptimize(g.Data());
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK(BM_SurfaceMemcpy)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Clear)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyImage)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Text)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FillRects)->Repetitions(5)->ReportAggregatesOnly(true);
