// Renderer::RenderFrame on full fields, each read as a ratio to BM_SurfaceMemcpy (one memcpy of the
// 629 x 424 x 4-byte surface) measured in the same run; each benchmark also reports memcpy_ratio (its
// frame over a memcpy it times itself just before its loop) and ns_per_particle:
//   Water:       235,008 WATR particles, the default render modes (a new renderer's).
//   Plasma:      235,008 PLSM particles, default modes: every fire map cell busy, glow over the field.
//   FirePlasma:  235,008 PLSM particles under "Fire Display".
//   Fancy:       a mixed field (bands of water, sand, plasma, oil, lava) under "Fancy Display" (blur,
//                glow, fire, persistence-free warp lensing with a gravity field).
//   Streamlines: 1,000 streamline walls in a uniform wind on an empty field, default modes.
// The surface is cleared before each frame outside the timing, as the window engine clears it. Each runs
// on one thread (/threads:1) and on the threads the game's renderer takes (/threads:0).
// Run as it stands (5 repetitions) and compare the medians, or the fastest repetitions ("_min") when the
// machine is busy.
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The fastest repetition: on a shared machine the other figures carry the load of the moment.
double Fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

constexpr size_t surfaceWords = size_t(Graphics::Width) * Graphics::Height;
using Clock = std::chrono::steady_clock;

double MemcpyNanoseconds()
{
    std::vector<uint32_t> from(surfaceWords, 0x123456), to(surfaceWords);
    std::vector<double> times;
    for (int k = 0; k < 51; ++k)
    {
        auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), surfaceWords * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + 25, times.end());
    return times[25];
}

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

struct Scene
{
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Graphics surface;
    std::unique_ptr<Renderer> ren;
    explicit Scene(const benchmark::State &state)
    {
        ren = std::make_unique<Renderer>(&surface, sim.get());
        ren->SetThreads(state.range(0) ? unsigned(state.range(0)) : Renderer::WindowThreads());
    }
    void FillWith(int type)
    {
        for (int y = 0; y < YRES; ++y)
            for (int x = 0; x < XRES; ++x)
                sim->CreatePart(-1, x, y, type);
    }
};

void RunFrames(benchmark::State &state, Scene &scene)
{
    const double memcpyNs = MemcpyNanoseconds();
    double total = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.surface.Clear();
        state.ResumeTiming();
        auto t0 = Clock::now();
        scene.ren->RenderFrame();
        benchmark::DoNotOptimize(scene.surface.Data());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    double perFrame = total / double(state.iterations());
    int particles = 0;
    for (int i = 0; i < MAX_PARTICLES; ++i)
        particles += scene.sim->parts[i].type != 0;
    state.counters["memcpy_ratio"] = perFrame / memcpyNs;
    state.counters["ns_per_particle"] = particles ? perFrame / particles : 0.0;
    state.counters["threads"] = scene.ren->GetThreads();
}

void BM_RenderWater(benchmark::State &state)
{
    Scene scene(state);
    scene.FillWith(PT_WATR);
    RunFrames(state, scene);
}

void BM_RenderPlasma(benchmark::State &state)
{
    Scene scene(state);
    scene.FillWith(PT_PLSM);
    RunFrames(state, scene);
}

void BM_RenderFirePlasma(benchmark::State &state)
{
    Scene scene(state);
    scene.FillWith(PT_PLSM);
    const RenderPreset &fire = scene.ren->Presets[4];
    scene.ren->SetRenderModes(fire.RenderModes);
    scene.ren->SetDisplayModes(fire.DisplayModes);
    scene.ren->SetColourMode(fire.ColourMode);
    RunFrames(state, scene);
}

void BM_RenderFancy(benchmark::State &state)
{
    Scene scene(state);
    const int bands[] = { PT_WATR, PT_SAND, PT_PLSM, PT_OIL, PT_LAVA };
    for (int y = 0; y < YRES; ++y)
        for (int x = 0; x < XRES; ++x)
            scene.sim->CreatePart(-1, x, y, bands[(y / 24) % 5]);
    for (int k = 0; k < NCELL; ++k)
    {
        scene.sim->gravityX[k] = float((k % CELL_COLUMNS) - CELL_COLUMNS / 2) * 0.05f;
        scene.sim->gravityY[k] = float((k / CELL_COLUMNS) - CELL_ROWS / 2) * 0.05f;
    }
    const RenderPreset &fancy = scene.ren->Presets[7];
    scene.ren->SetRenderModes(fancy.RenderModes);
    scene.ren->SetDisplayModes(fancy.DisplayModes);
    scene.ren->SetColourMode(fancy.ColourMode);
    RunFrames(state, scene);
}

void BM_RenderStreamlines(benchmark::State &state)
{
    Scene scene(state);
    int placed = 0;
    for (int cy = 2; cy < CELL_ROWS - 2 && placed < 1000; cy += 2)
        for (int cx = 2; cx < CELL_COLUMNS - 2 && placed < 1000; cx += 7, ++placed)
            scene.sim->wallMap[cy][cx] = WL_STRM;
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
        {
            scene.sim->velocityX[cy][cx] = 1.5f;
            scene.sim->velocityY[cy][cx] = 0.5f;
        }
    RunFrames(state, scene);
}
}

BENCHMARK(BM_SurfaceMemcpy)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWater)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderPlasma)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFirePlasma)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFancy)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderStreamlines)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
